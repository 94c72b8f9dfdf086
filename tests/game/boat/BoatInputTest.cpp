/*
 * Feeds finger presses and releases through the touch system into a boat that has both its input
 * component and a game controller, then checks the acceleration flag and the events raised. A
 * touch takes effect in the frame that follows it, so the tests run a frame before they look. The
 * recorder keeps the events in the order they were raised, which some checks rely on.
 */
#include "game/boat/BoatInput.h"
#include "engine/input/TouchInput.h"
#include "game/boat/Boat.h"
#include "game/services/Obrik.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using testsupport::FixtureLevel;

namespace {
// The switches and the level are set before Start(), which builds the world from them. The events
// are recorded after it, because the boat does not exist earlier.
struct InputWorld : testsupport::GameFixture {
    InputWorld() {
        game::Obrik::Reset();
        withGameController = true;
        withBoatInput = true;
        mainLevels.levels = {FixtureLevel::Winding().MakeTemplate()};
        Start();
        events.Record(boat->OnStartedMoving, "started");
        events.Record(boat->OnStoppedMoving, "stopped");
        events.Record(boat->Object().GetComponent<game::BoatInput>()->OnFirstDriveAfterSpawn, "first drive");
    }
    testsupport::EventRecorder events;
};
} // namespace

TEST(BoatInput, ATouchThatStartsOnTheInterfaceDoesNotDriveButItsReleaseStops) {
    InputWorld world;
    // Answers true for any point, so the touch below counts as one on the interface wherever it
    // lands.
    world.touch.SetOverUITest([](glm::vec2) { return true; });
    // Set by hand, since the blocked touch will not do it and the release needs a moving boat to
    // stop.
    world.boat->accelerating = true;
    world.Hold();
    world.Frames(1);
    EXPECT_TRUE(world.events.Entries().empty());
    world.Lift();
    world.Frames(1);
    EXPECT_FALSE(world.boat->accelerating);
    EXPECT_EQ(world.events.Entries(), (std::vector<std::string>{"stopped"}));
}

TEST(BoatInput, LiftingOneOfTwoFingersStopsTheBoat) {
    InputWorld world;
    world.touch.Press(0, {100, 900});
    world.touch.Press(1, {600, 900});
    world.Frames(1);
    EXPECT_TRUE(world.boat->accelerating);
    world.touch.Release(1, {600, 900});
    world.Frames(1);
    EXPECT_FALSE(world.boat->accelerating);
    // The first finger is still down, so the boat stops on any release and not on the last one.
    EXPECT_EQ(world.touch.FingerCount(), 1);
}

TEST(BoatInput, OnlyTheFirstTouchAfterASpawnReachesTheGameController) {
    testsupport::LogCapture log;
    InputWorld world;
    // Three full press and release rounds give three "started" events but a single first drive and
    // a single level start.
    for (int i = 0; i < 3; ++i) {
        world.Hold();
        world.Frames(1);
        world.Lift();
        world.Frames(1);
    }
    EXPECT_EQ(log.Count("Level 1 started."), 1);
    EXPECT_EQ(world.events.Count("started"), 3);
    EXPECT_EQ(world.events.Count("first drive"), 1);
    EXPECT_EQ(world.events.Entries().front(), "started") << "the boat's own event comes first";
    // A new spawn (a respawn after a continue) arms it again; the tracker skips it because a continue was
    // used.
    world.boat->Spawn(world.boat->progressOnPath, world.boat->path);
    world.Hold();
    world.Frames(1);
    EXPECT_TRUE(world.boat->Object().GetComponent<game::BoatInput>()->boatStarted);
    EXPECT_EQ(world.events.Count("first drive"), 2);
}

// A lift, a press and another lift all go unheard: the flag set by hand stays true and no moving
// event is raised.
TEST(BoatInput, AfterTheFinishLineFingersChangeNothing) {
    InputWorld world;
    world.boat->finished = true;
    world.boat->accelerating = true;
    world.Lift();
    world.Hold();
    world.Frames(1);
    world.Lift();
    world.Frames(1);
    EXPECT_TRUE(world.boat->accelerating);
    EXPECT_TRUE(world.events.Entries().empty());
}
