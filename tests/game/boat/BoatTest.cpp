/*
 * Drives a real boat over small generated rivers and checks its motion, banking, crashes, trash
 * swallowing, respawn and finish lap. A test builds a BoatGame, which starts a GameFixture world
 * on one level, then overwrites the boat's public tuning fields and advances the world by steps,
 * by frames or until a condition holds. Values such as speed and roll are compared with numbers
 * worked out per step, and the order of events is read from an EventRecorder. Tuning must be set
 * after the world has started, because the boat is created there.
 */
#include "game/boat/Boat.h"

#include "engine/core/SceneObject.h"
#include "engine/debug/DebugGraph.h"
#include "engine/math/SpaceMath.h"
#include "engine/render/ParticleSystem.h"
#include "game/boat/BoatVisual.h"
#include "game/campaign/LevelController.h"
#include "game/level/Effects.h"
#include "game/level/LevelLayout.h"
#include "game/level/PropTemplates.h"
#include "game/path/BezierSpline.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using testsupport::EventRecorder;
using testsupport::FixtureLevel;
using testsupport::GameFixture;

namespace {

constexpr float STEP = 0.02f;

// A game on one level, with no trash unless asked for, so contacts come only from what a test places.
struct BoatGame {
    // The trash prefabs and the level are settled before Start(), which builds the level from
    // them. Only after it do the boat and the layout exist to be pointed at.
    explicit BoatGame(FixtureLevel level = FixtureLevel::Winding(), bool withTrash = false) {
        if (!withTrash) world.trashPrefabs.clear();
        world.mainLevels.levels = {level.MakeTemplate()};
        world.Start();
        boat = world.boat;
        layout = world.levelController->currentLevel;
    }
    // Subscribes to seven events by name. Called after the game is built, so the first spawn is
    // not in the list.
    void Record(EventRecorder& recorder) {
        recorder.Record(boat->OnSpawn, "OnSpawn");
        recorder.Record(boat->OnFinishedSpawn, "OnFinishedSpawn");
        recorder.Record(boat->OnUpdatedDriving, "OnUpdatedDriving");
        recorder.Record(boat->OnWrecked, "OnWrecked");
        recorder.Record(boat->OnCrashed, "OnCrashed");
        recorder.Record(boat->OnPassedFinishLine, "OnPassedFinishLine");
        recorder.Record(boat->OnReset, "OnReset");
    }
    // The path's arc length in units, which turns a progress fraction into a distance.
    float RiverLength() const { return layout->path->GetAccurateDistance(); }
    // What the game controller does at the finish line: the boat drives itself from there.
    void HandOverAtFinish() {
        boat->finished = true;
        boat->accelerating = true;
    }
    // Drives (holding) until the boat is on the finish circle, handing over at the finish line.
    bool DriveOntoFinishCircle(int maxSteps = 4000) {
        // Gives up after maxSteps and returns false, so a boat that stalls or crashes fails the
        // caller's ASSERT_TRUE instead of looping for ever.
        boat->accelerating = true;
        for (int i = 0; i < maxSteps && !boat->isOnFinishCircle; ++i) {
            // Runs once per drive, because the hand-over sets finished and so closes this branch.
            if (!boat->finished && boat->progressOnPath >= layout->GetNormalizedFinishDistance())
                HandOverAtFinish();
            world.Steps(1);
        }
        return boat->isOnFinishCircle;
    }

    // Owns the world, while boat and layout below merely point into it and are valid as long as it
    // lives.
    GameFixture world;
    game::Boat* boat = nullptr;
    game::LevelLayout* layout = nullptr;
};

// Takes the level by value, so the obstacle is added to a copy and the caller's level stays as it
// was.
FixtureLevel WithObstacleAt(FixtureLevel level, glm::vec3 at) {
    level.obstacles.push_back(at);
    return level;
}

} // namespace

TEST(Boat, SpawnPlacesTheBoatAtTheSpawnFractionFacingAlongTheRiver) {
    BoatGame game;
    // The spawn point lies 4 units along the river. The river starts straight along z, so that
    // same distance shows up as z = 4 and x = 0 below.
    EXPECT_FLOAT_EQ(game.boat->progressOnPath, 4.0f / game.RiverLength());
    const glm::vec3 at = game.world.BoatPosition();
    EXPECT_NEAR(at.z, 4.0f, 1e-4f);
    EXPECT_NEAR(at.x, 0.0f, 1e-4f);
    EXPECT_NEAR(game.boat->GetTransform().Forward().z, 1.0f, 1e-4f);
    EXPECT_EQ(game.boat->path, game.layout->path);
    EXPECT_EQ(game.boat->currentSpeed, 0.0f);
}

TEST(Boat, DrivesAtConstantSpeedByArcLengthThroughTheBends) {
    BoatGame game;
    game.boat->maxSpeed = 10.0f;
    // 1000 units per second squared gives 20 in a single step, so the first step already hits the
    // cap of 10 and the rest runs at constant speed.
    game.boat->acceleration = 1000.0f;
    game.boat->accelerating = true;
    game.world.Steps(1);
    ASSERT_FLOAT_EQ(game.boat->currentSpeed, 10.0f);
    // Through the straight start, both bends and into the last straight.
    glm::vec3 previous = game.world.BoatPosition();
    float previousProgress = game.boat->progressOnPath;
    // 220 steps of 0.2 units cover 44 units. Each step is checked twice: as distance along the
    // path, and as the straight line between two positions, which would show uneven spacing in the
    // bends.
    for (int i = 0; i < 220; ++i) {
        game.world.Steps(1);
        const glm::vec3 now = game.world.BoatPosition();
        const float travelled = (game.boat->progressOnPath - previousProgress) * game.RiverLength();
        SCOPED_TRACE("step " + std::to_string(i) + " at fraction " +
                     std::to_string(game.boat->progressOnPath));
        EXPECT_NEAR(travelled, 10.0f * STEP, 1e-4f);
        // The chord of a 0.2-unit arc on these bends is within a percent of the arc.
        EXPECT_NEAR(glm::distance(previous, now), 10.0f * STEP, 0.002f);
        previous = now;
        previousProgress = game.boat->progressOnPath;
    }
    EXPECT_GT(game.boat->progressOnPath, 0.75f);
}

// Holding adds 5 × 0.02 = 0.1 a step, so the top speed of 3 is reached at step 30 and the last ten
// steps test the cap. Coasting takes off 0.14 a step, so step 22 would go below zero and must stop
// at it.
TEST(Boat, HoldingGainsAccelerationPerSecondUpToTheTopSpeedAndReleasingCoastsToExactlyZero) {
    BoatGame game;
    game.boat->maxSpeed = 3.0f;
    game.boat->acceleration = 5.0f;
    game.boat->deceleration = 7.0f;
    game.boat->accelerating = true;
    for (int i = 1; i <= 40; ++i) {
        game.world.Steps(1);
        SCOPED_TRACE("holding, step " + std::to_string(i));
        EXPECT_NEAR(game.boat->currentSpeed, std::min(5.0f * STEP * i, 3.0f), 1e-5f);
        EXPECT_LE(game.boat->currentSpeed, 3.0f);
    }
    game.boat->accelerating = false;
    for (int i = 1; i <= 25; ++i) {
        game.world.Steps(1);
        SCOPED_TRACE("coasting, step " + std::to_string(i));
        EXPECT_NEAR(game.boat->currentSpeed, std::max(3.0f - 7.0f * STEP * i, 0.0f), 1e-5f);
        EXPECT_GE(game.boat->currentSpeed, 0.0f);
    }
    EXPECT_EQ(game.boat->currentSpeed, 0.0f);
    // Exact comparison is meant here: a boat at speed zero must not creep along the path at all.
    const float stoppedAt = game.boat->progressOnPath;
    game.world.Steps(5);
    EXPECT_EQ(game.boat->progressOnPath, stoppedAt);
}

TEST(Boat, PastTheFinishLineTheSpeedCapBlendsToTheFinishSpeed) {
    struct Case {
        float share; // of the way from the finish line to the river's end
        float expectedCap;
    };
    // maxSpeed 8, finishSpeed 0.25: the cap falls from 8 at the line to 2 at the end.
    for (const Case c : {Case{0.0f, 8.0f}, Case{0.5f, 5.0f}, Case{0.9f, 2.6f}}) {
        SCOPED_TRACE("share " + std::to_string(c.share));
        BoatGame game;
        game.boat->maxSpeed = 8.0f;
        game.boat->finishSpeed = 0.25f;
        game.boat->acceleration = 1000.0f;
        const float f = game.layout->GetNormalizedFinishDistance();
        // Puts the boat directly at the given share. Halfway, the multiplier is 1 - 0.5 × 0.75 =
        // 0.625, so the cap is 8 × 0.625 = 5; at 0.9 it is 0.325, which gives 2.6.
        game.boat->progressOnPath = f + (1.0f - f) * c.share;
        game.HandOverAtFinish();
        // One step is enough, as the acceleration would allow a gain of 20 and the cap alone
        // decides the speed.
        game.world.Steps(1);
        EXPECT_NEAR(game.boat->finishSpeedMultiplier * 8.0f, c.expectedCap, 1e-3f);
        EXPECT_NEAR(game.boat->currentSpeed, c.expectedCap, 1e-3f);
    }
}

TEST(Boat, OnTheFinishCircleItDrivesItselfAtTopSpeedTimesFinishSpeed) {
    BoatGame game;
    game.boat->maxSpeed = 6.0f;
    game.boat->finishSpeed = 0.5f;
    game.boat->acceleration = 100.0f;
    ASSERT_TRUE(game.DriveOntoFinishCircle());
    EXPECT_EQ(game.boat->path, game.layout->finishPath);
    game.world.Steps(3);
    EXPECT_FLOAT_EQ(game.boat->finishSpeedMultiplier, 0.5f);
    EXPECT_FLOAT_EQ(game.boat->currentSpeed, 3.0f);
    // The percentage is taken against the reduced cap of 3, not against maxSpeed, or it would read
    // 0.5 here.
    EXPECT_FLOAT_EQ(game.boat->SpeedPercentage(), 1.0f);
}

TEST(Boat, BanksIntoRightAndLeftBendsWithinTheRollLimit) {
    struct Case {
        const char* bend;
        float fraction; // where the boat is held for a while
        float sign;     // of the roll: negative banks right
    };
    for (const Case c : {Case{"right", 0.36f, -1.0f}, Case{"left", 0.62f, 1.0f}}) {
        // The small amount checks the direction of the bank, and the huge one has to be cut to
        // exactly the limit of 12.
        for (const float rollAmount : {0.2f, 50.0f}) {
            SCOPED_TRACE(std::string(c.bend) + " bend, rollAmount " + std::to_string(rollAmount));
            BoatGame game;
            game.boat->maxSpeed = 1.0f;
            game.boat->acceleration = 1000.0f;
            game.boat->advanceDirection = 0.03f;
            game.boat->rollAmount = rollAmount;
            game.boat->rollLimit = 12.0f;
            game.boat->progressOnPath = c.fraction;
            game.boat->accelerating = true;
            // At speed 1 ten steps move the boat just 0.2 units, so it stays in the bend while the
            // roll has time to reach its target.
            game.world.Steps(10);
            const float roll = game.boat->targetRoll;
            EXPECT_EQ(std::signbit(roll), c.sign < 0.0f) << roll;
            EXPECT_LE(std::abs(roll), 12.0f);
            if (rollAmount > 1.0f) {
                EXPECT_FLOAT_EQ(std::abs(roll), 12.0f);
            }
            EXPECT_FLOAT_EQ(game.boat->roll, roll);
            // The bank shows on the body: its up leans towards the inside of the bend.
            const glm::vec3 heading = game.boat->lastStandardRotation * engine::math::RIGHT;
            // The boat's sideways direction without the bank. In a right bend sign is -1, so the
            // product is positive when the body's up leans to the right.
            EXPECT_GT(glm::dot(game.boat->GetTransform().Up(), heading) * -c.sign, 0.0f);
            // And the bow is lifted while moving.
            EXPECT_GT(game.boat->GetTransform().Forward().y, 0.0f);
        }
    }
}

TEST(Boat, BankAndLiftMoveAtMostTheirRatePerStepAndReachTheDebugGraph) {
    BoatGame game;
    game.boat->maxSpeed = 1.0f;
    game.boat->acceleration = 1000.0f;
    // The speed is at its maximum from the first step, so the target is -30 throughout. Ten steps
    // of 2 degrees reach only -20, which keeps the whole loop inside the rate limit.
    game.boat->pitchAmount = 30.0f;
    game.boat->accelerating = true;
    const engine::DebugGraph::Series* before = game.world.graph.Find("pitch");
    // The series may not exist before the first sample, hence the null check. Counting from here
    // shows that each step adds exactly one sample.
    const std::size_t samplesBefore = before ? before->TotalCount() : 0;
    for (int i = 1; i <= 10; ++i) {
        game.world.Steps(1);
        // 100 degrees a second towards -30: two degrees a step.
        EXPECT_NEAR(game.boat->pitch, std::max(-2.0f * i, -30.0f), 1e-4f);
    }
    const engine::DebugGraph::Series* pitch = game.world.graph.Find("pitch");
    const engine::DebugGraph::Series* roll = game.world.graph.Find("roll");
    ASSERT_NE(pitch, nullptr);
    ASSERT_NE(roll, nullptr);
    EXPECT_EQ(pitch->TotalCount() - samplesBefore, 10u);
    EXPECT_FLOAT_EQ(pitch->Latest(), game.boat->pitch);
    EXPECT_FLOAT_EQ(roll->Latest(), game.boat->roll);
}

TEST(Boat, RollTurnsTheShortWayRoundTheCircle) {
    BoatGame game;
    game.boat->roll = 170.0f;
    // From 170 to -170 is 20 degrees through 180 but 340 the other way. The first step should
    // therefore go up to 176, not down to 164.
    game.boat->targetRoll = -170.0f;
    game.boat->accelerating = true;
    game.boat->progressOnPath = 0.999f; // past the look-ahead: the target stays as set
    game.boat->advanceDirection = 0.01f;
    game.world.Steps(1);
    // Six degrees a step, through 180 rather than back through 0.
    EXPECT_NEAR(engine::math::DeltaAngle(176.0f, game.boat->roll), 0.0f, 1e-3f);
}

TEST(Boat, TargetsFreezeWhereTheLookAheadPassesTheRiversEnd) {
    BoatGame game;
    game.boat->maxSpeed = 5.0f;
    game.boat->acceleration = 1.0f;
    // 0.85 + 0.2 = 1.05 lies past the river's end, so there is no point ahead to aim at. The
    // targets 7 and -3 are set by hand so that any recalculation would show.
    game.boat->advanceDirection = 0.2f;
    game.boat->rollAmount = 1.0f;
    game.boat->accelerating = true;
    game.boat->progressOnPath = 0.85f;
    game.boat->targetRoll = 7.0f;
    game.boat->targetPitch = -3.0f;
    game.world.Steps(3);
    EXPECT_GT(game.boat->currentSpeed, 0.0f);
    EXPECT_EQ(game.boat->targetRoll, 7.0f);
    EXPECT_EQ(game.boat->targetPitch, -3.0f);
    // With the look-ahead inside the river they follow the speed again.
    game.boat->progressOnPath = 0.05f;
    game.boat->advanceDirection = 0.05f;
    game.world.Steps(1);
    // The lift grows with the share of top speed. Four steps at 0.02 each bring the speed to 0.08,
    // so the target is -30 × 0.08 / 5 = -0.48 degrees. The speed gained in this step already
    // counts.
    EXPECT_NEAR(game.boat->targetPitch, -1.0f * 30.0f * game.boat->currentSpeed / 5.0f, 1e-4f);
    EXPECT_EQ(game.boat->targetRoll, 0.0f); // the first straight has no bend
}

TEST(Boat, CoastingZeroesBothTargetsAtOnceWhileStillMoving) {
    BoatGame game;
    game.boat->maxSpeed = 4.0f;
    game.boat->acceleration = 100.0f;
    // Slow on purpose: one coasting step takes off 0.02, so the boat is still at nearly full speed
    // when the targets are checked.
    game.boat->deceleration = 1.0f;
    game.boat->advanceDirection = 0.03f;
    game.boat->rollAmount = 0.3f;
    game.boat->progressOnPath = 0.36f;
    game.boat->accelerating = true;
    game.world.Steps(10);
    ASSERT_NE(game.boat->targetRoll, 0.0f);
    ASSERT_NE(game.boat->targetPitch, 0.0f);
    const float rollBefore = game.boat->roll;
    game.boat->accelerating = false;
    game.world.Steps(1);
    EXPECT_GT(game.boat->currentSpeed, 0.0f);
    EXPECT_EQ(game.boat->targetRoll, 0.0f);
    EXPECT_EQ(game.boat->targetPitch, 0.0f);
    // The target drops to zero at once, but the visible roll eases towards it step by step.
    EXPECT_LT(std::abs(game.boat->roll), std::abs(rollBefore));
}

TEST(Boat, AnObstacleContactWrecksTheBoat) {
    // The obstacle lies straight ahead, 4 units past the spawn point.
    BoatGame game(WithObstacleAt(FixtureLevel::Winding(), {0, 0, 8}));
    EventRecorder events;
    game.Record(events);
    // What the crash has done when OnCrashed is raised.
    bool hiddenWhenRaised = false;
    int explosionsWhenRaised = 0;
    // What the crash has done when OnWrecked, which the game controller listens to, is raised: nothing yet.
    bool shownWhenWrecked = false;
    // Starts at -1 so that an OnWrecked that is never raised cannot pass for one raised with no
    // explosions.
    int explosionsWhenWrecked = -1;
    // The two probes look at the world from inside the events. Once the crash has run its course
    // both events would see the same hidden boat and explosion, and the order could no longer be
    // told.
    engine::Subscription wreckProbe = game.boat->OnWrecked.Subscribe([&] {
        shownWhenWrecked = game.world.visual->Object().ActiveSelf();
        explosionsWhenWrecked = game.world.CountObjects("Explosion");
    });
    engine::Subscription probe = game.boat->OnCrashed.Subscribe([&] {
        hiddenWhenRaised = !game.world.visual->Object().ActiveSelf();
        explosionsWhenRaised = game.world.CountObjects("Explosion");
    });
    testsupport::LogCapture log;
    game.boat->maxSpeed = 5.0f;
    game.boat->acceleration = 50.0f;
    game.boat->accelerating = true;
    ASSERT_TRUE(game.world.RunUntil([&] { return !game.boat->alive; }, 600));

    EXPECT_EQ(events.Count("OnWrecked"), 1);
    EXPECT_EQ(events.Count("OnCrashed"), 1);
    // Guards the index two lines below. The list is longer than two, because driving events come
    // before the crash, so the checks read it from the end.
    ASSERT_GE(events.Entries().size(), 2u);
    EXPECT_EQ(events.Entries()[events.Entries().size() - 2], "OnWrecked");
    EXPECT_EQ(events.Entries().back(), "OnCrashed");
    EXPECT_TRUE(shownWhenWrecked);
    EXPECT_EQ(explosionsWhenWrecked, 0);
    EXPECT_TRUE(hiddenWhenRaised);
    EXPECT_EQ(explosionsWhenRaised, 1);
    EXPECT_EQ(game.boat->currentSpeed, 0.0f);
    EXPECT_EQ(log.Count("Boat crashed"), 1);
    // The explosion goes under the effects container, which a respawn and a level unload empty.
    ASSERT_NE(game.world.effects->Object().Find("Explosion"), nullptr);
    // The obstacle recorded is the object with the Obstacle, not the tagged collider below it.
    ASSERT_NE(game.boat->lastHitObstacle, nullptr);
    EXPECT_EQ(game.boat->lastHitObstacle->name, "Obstacle");

    // A wreck does not drive, even with the finger down, but still levels out.
    events.Clear();
    const float crashedAt = game.boat->progressOnPath;
    // At 2 degrees a step, 20 steps are enough to level out a lift of 30 degrees.
    game.world.Steps(20);
    EXPECT_EQ(game.boat->progressOnPath, crashedAt);
    EXPECT_EQ(events.Count("OnUpdatedDriving"), 0);
    EXPECT_EQ(game.boat->pitch, game.boat->targetPitch);
}

TEST(Boat, ASecondCrashWhileWreckedIsIgnored) {
    BoatGame game;
    EventRecorder events;
    game.Record(events);
    testsupport::LogCapture log;
    // The first call leaves the boat not alive, and the second must then do nothing: no event, no
    // log line.
    game.boat->OnBoatCrashed(nullptr);
    game.boat->OnBoatCrashed(nullptr);
    EXPECT_EQ(events.Count("OnWrecked"), 1);
    EXPECT_EQ(events.Count("OnCrashed"), 1);
    EXPECT_EQ(log.Count("Boat crashed"), 1);
}

TEST(Boat, AnUntaggedTriggerIsSwallowedAndDestroyedWithoutACrash) {
    BoatGame game(FixtureLevel::Winding(), true);
    const int trashAtStart = game.world.LiveTrashCount();
    ASSERT_GT(trashAtStart, 10);
    EventRecorder events;
    game.Record(events);
    game.boat->maxSpeed = 5.0f;
    // The speed grows by 1 a step and reaches 5 after five steps, so 20 steps cover about 1.8
    // units. That takes in the item at the spawn point and the one a unit on, but the test allows
    // for more.
    game.boat->acceleration = 50.0f;
    game.boat->accelerating = true;
    // The first item lies at the spawn point, the next one a unit further.
    game.world.Steps(20);
    EXPECT_TRUE(game.boat->alive);
    EXPECT_EQ(events.Count("OnCrashed"), 0);
    game.world.Frames(10); // the 0.1 s shrink ends, then the item is removed at the end of the frame
    EXPECT_LE(game.world.LiveTrashCount(), trashAtStart - 2);
}

TEST(Boat, SwallowedTrashShrinksIntoTheBoatOverATenthOfASecond) {
    FixtureLevel level = FixtureLevel::Straight(40.0f);
    BoatGame game(level, true);
    game.boat->maxSpeed = 2.0f;
    game.boat->acceleration = 50.0f;
    game.boat->accelerating = true;
    engine::SceneObject* trash = game.layout->Object().Find("Trash");
    ASSERT_NE(trash, nullptr);
    // The item ahead of the spawn point, one unit on. Found by name each time: once removed it is gone.
    trash->Children().at(1)->name = "Ahead";
    // Searches anew on each call and gives null once the item has been removed, so no pointer to a
    // destroyed object is kept.
    auto ahead = [&] { return trash->Find("Ahead"); };
    // A scale below 1 is the first sign that the boat has touched the item and the shrink has
    // begun.
    ASSERT_TRUE(game.world.RunUntil([&] { return ahead()->transform.LocalScale().x < 1.0f; }, 120));
    EXPECT_TRUE(game.boat->alive);
    const glm::vec3 startedAt = ahead()->transform.Position();
    int frames = 0;
    // The limit of 20 frames ends the loop if the item is never removed; the check for null after
    // it then fails.
    while (ahead() && frames < 20) {
        const glm::vec3 now = ahead()->transform.Position();
        // It moves towards where the boat was when it touched, never away.
        EXPECT_LE(now.z - startedAt.z, 0.0f + 1e-4f);
        game.world.Frames(1);
        ++frames;
    }
    EXPECT_EQ(ahead(), nullptr);
    // 0.1 s is six frames at 60 Hz.
    EXPECT_LE(frames, 7);
}

TEST(Boat, EachSwallowPopsAPuffFromOneEmitterThatIsKept) {
    BoatGame game(FixtureLevel::Straight(40.0f), true);
    // Set on the running boat before it moves, so it is in place for the first swallow that the
    // test waits for.
    game.boat->trashPopPrefab = game::PropTemplates::TrashPopEffect();
    game.boat->maxSpeed = 2.0f;
    game.boat->acceleration = 50.0f;
    game.boat->accelerating = true;
    // Collects the emitters afresh on each call and skips children already marked destroyed, so a
    // replaced emitter would not be mistaken for a kept one.
    const auto emitters = [&] {
        std::vector<engine::ParticleSystem*> found;
        for (engine::SceneObject* child : game.boat->Object().Children())
            if (!child->IsDestroyed() && child->name == "TrashPop")
                if (auto* p = child->GetComponent<engine::ParticleSystem>()) found.push_back(p);
        return found;
    };
    // Reads zero both before the first emitter exists and after its sparks have died, so the
    // emitter count is checked separately.
    const auto sparks = [&] { return emitters().empty() ? 0 : emitters()[0]->ParticleCount(); };
    const int itemsAtStart = game.world.LiveTrashCount();
    ASSERT_TRUE(game.world.RunUntil([&] { return sparks() > 0; }, 120)) << "a puff where the item was";
    // Further swallows reuse the emitter rather than making objects: swallowing is steady play.
    ASSERT_TRUE(game.world.RunUntil([&] { return game.world.LiveTrashCount() + 3 <= itemsAtStart; }, 600));
    EXPECT_EQ(emitters().size(), 1u);
    game.boat->accelerating = false;
    // Coasting could carry the boat into more trash and start new sparks, so it is halted at once.
    game.boat->currentSpeed = 0.0f;
    game.world.Frames(45); // past the sparks' longest life
    EXPECT_EQ(sparks(), 0);
    EXPECT_EQ(emitters().size(), 1u) << "kept for the next swallow";
}

TEST(Boat, ObstaclesPastTheFinishLineAreIgnored) {
    BoatGame game(WithObstacleAt(FixtureLevel::Winding(), {20, 0, 47}));
    game.boat->maxSpeed = 5.0f;
    game.boat->acceleration = 50.0f;
    ASSERT_TRUE(game.DriveOntoFinishCircle());
    EXPECT_TRUE(game.boat->alive);
    // Staying alive alone could hide a contact that was noted, so the recorded obstacle is checked
    // too.
    EXPECT_EQ(game.boat->lastHitObstacle, nullptr);
}

TEST(Boat, RespawnRebuildsTheBoatAtTheCrashPointWithTheObstacleRemoved) {
    BoatGame game(WithObstacleAt(FixtureLevel::Winding(), {0, 0, 8}));
    game.boat->maxSpeed = 5.0f;
    game.boat->acceleration = 50.0f;
    game.boat->accelerating = true;
    ASSERT_TRUE(game.world.RunUntil([&] { return !game.boat->alive; }, 600));
    engine::SceneObject* obstacle = game.boat->lastHitObstacle;
    ASSERT_NE(obstacle, nullptr);
    const float crashedAt = game.boat->progressOnPath;
    // Stands for an effect left over from before the crash, which the respawn has to sweep away.
    game.world.effects->Object().CreateChild("OldSpark");

    // Created after the crash, so the list holds nothing but what Respawn() raises.
    EventRecorder events;
    game.Record(events);
    game.boat->Respawn();
    // No frame has run, so all four events come from inside the call, in this order.
    // OnFinishedSpawn therefore does not mean that the drop has ended: the spawning flag is still
    // set after it.
    EXPECT_EQ(events.Entries(),
              (std::vector<std::string>{"OnReset", "OnSpawn", "OnUpdatedDriving", "OnFinishedSpawn"}));
    EXPECT_TRUE(obstacle->IsDestroyed());
    EXPECT_TRUE(game.boat->alive);
    EXPECT_EQ(game.boat->currentSpeed, 0.0f);
    EXPECT_EQ(game.boat->progressOnPath, crashedAt);
    // Cleared along with the obstacle, so the boat keeps no pointer to an object about to be
    // removed.
    EXPECT_EQ(game.boat->lastHitObstacle, nullptr);
    EXPECT_TRUE(game.world.visual->Object().ActiveSelf());
    const glm::vec3 crashPoint = game.layout->path->GetAccuratePoint(crashedAt);
    EXPECT_NEAR(glm::distance(game.world.BoatPosition(), crashPoint), 0.0f, 1e-4f);
    // Destroyed objects are marked at once but leave the scene with the frame, so the counts are
    // taken after one.
    game.world.Frames(1);
    EXPECT_EQ(game.world.CountObjects("OldSpark"), 0);
    EXPECT_EQ(game.world.CountObjects("Obstacle"), 0);
}

TEST(Boat, ARespawnedBoatWaitsForTheDropToEndEvenWithTheFingerDown) {
    BoatGame game;
    game.boat->maxSpeed = 5.0f;
    game.boat->acceleration = 50.0f;
    game.boat->OnBoatCrashed(nullptr);
    game.boat->Respawn();
    EXPECT_TRUE(game.boat->spawning);
    EXPECT_FALSE(game.world.vfx->ActiveSelf());
    // The model starts 7 units above its resting place and comes down to 0, while the boat object
    // itself stays on the path.
    EXPECT_FLOAT_EQ(game.world.model->transform.LocalPosition().y, 7.0f);
    const float respawnedAt = game.boat->progressOnPath;
    const float start = game.world.Seconds();
    // Set after Respawn(), because the reset inside it clears the flag.
    game.boat->accelerating = true;

    bool splashed = false;
    float splashAt = 0.0f;
    // The drop should last one second; the two-second limit ends the loop if the spawning flag
    // never clears.
    while (game.boat->spawning && game.world.Seconds() - start < 2.0f) {
        EXPECT_EQ(game.boat->progressOnPath, respawnedAt);
        EXPECT_EQ(game.boat->currentSpeed, 0.0f);
        game.world.Frames(1);
        if (!splashed && game.world.effects->Object().Find("WaterSplash")) {
            splashed = true;
            splashAt = game.world.Seconds() - start;
        }
    }
    EXPECT_FALSE(game.boat->spawning);
    // Time advances in whole frames, so the end may be seen up to a frame and a half off, or 0.025
    // seconds.
    EXPECT_NEAR(game.world.Seconds() - start, 1.0f, 1.5f / 60.0f);
    EXPECT_TRUE(game.world.vfx->ActiveSelf());
    EXPECT_NEAR(game.world.model->transform.LocalPosition().y, 0.0f, 1e-5f);
    EXPECT_TRUE(splashed);
    EXPECT_NEAR(splashAt, 0.14f, 1.5f / 60.0f);
    // With the drop over, the finger that was down all along takes effect without a new press.
    game.world.Steps(2);
    EXPECT_GT(game.boat->progressOnPath, respawnedAt);
}

// Fills the fields with values unlike their defaults, so the checks can tell what Reset() clears
// from what it leaves alone.
TEST(Boat, ResetClearsTheRunButKeepsThePathAndTheTargets) {
    BoatGame game;
    EventRecorder events;
    game.Record(events);
    game.boat->finished = true;
    game.boat->isOnFinishCircle = true;
    game.boat->completedFinishCircle = true;
    game.boat->accelerating = true;
    game.boat->currentSpeed = 3.0f;
    game.boat->roll = 4.0f;
    game.boat->pitch = -2.0f;
    game.boat->targetRoll = 5.0f;
    game.boat->numBagsSpawned = 6;
    game.boat->startFinishCircleProgress = 0.3f;
    game.boat->lastTrashbagTime = 9.0f;
    // Leaves the boat not alive and its visual hidden, so that Reset() has both to undo.
    game.boat->OnBoatCrashed(nullptr);
    game.boat->Reset();
    EXPECT_EQ(events.Entries().back(), "OnReset");
    EXPECT_TRUE(game.boat->alive);
    EXPECT_FALSE(game.boat->finished || game.boat->isOnFinishCircle || game.boat->completedFinishCircle ||
                 game.boat->accelerating);
    EXPECT_EQ(game.boat->progressOnPath, 0.0f);
    EXPECT_EQ(game.boat->currentSpeed, 0.0f);
    EXPECT_EQ(game.boat->roll, 0.0f);
    EXPECT_EQ(game.boat->pitch, 0.0f);
    EXPECT_EQ(game.boat->numBagsSpawned, 0);
    EXPECT_EQ(game.boat->startFinishCircleProgress, 0.0f);
    EXPECT_TRUE(game.world.visual->Object().ActiveSelf());
    EXPECT_EQ(game.boat->path, game.layout->path);
    EXPECT_EQ(game.boat->targetRoll, 5.0f);
    EXPECT_EQ(game.boat->lastTrashbagTime, 9.0f);
}

TEST(Boat, EnteringTheFinishCircleAtItsFirstSampleCountsTheLapFromJustBehindIt) {
    BoatGame game;
    game.boat->maxSpeed = 5.0f;
    // A multiplier of 1 keeps the cap at 5 past the finish line, so a step covers 0.1 units and
    // the lap takes a little over 300 steps, well under the limit below.
    game.boat->finishSpeed = 1.0f;
    game.boat->acceleration = 50.0f;
    ASSERT_TRUE(game.DriveOntoFinishCircle());
    // The river runs into the circle at the circle's own start.
    EXPECT_EQ(game.boat->progressOnPath, 0.0f);
    // The boat enters at 0 and the lap is counted from -0.01, so it is complete one full turn
    // later, at 0.99. Progress can reach that before it wraps at 1.
    EXPECT_FLOAT_EQ(game.boat->startFinishCircleProgress, -0.01f);
    EXPECT_FALSE(game.boat->completedFinishCircle);
    float before = game.boat->progressOnPath;
    int steps = 0;
    while (!game.boat->completedFinishCircle && steps < 2000) {
        before = game.boat->progressOnPath;
        game.world.Steps(1);
        ++steps;
    }
    ASSERT_TRUE(game.boat->completedFinishCircle);
    EXPECT_LT(before, 0.99f);
    EXPECT_GE(game.boat->progressOnPath, 0.99f);
    // The boat keeps circling: past 1 the progress wraps.
    game.world.Steps(10);
    // Ten more steps add about 0.03, which takes 0.99 past 1 and back to about 0.02.
    EXPECT_LT(game.boat->progressOnPath, 0.5f);
    EXPECT_EQ(game.boat->path, game.layout->finishPath);
}

// A bag leaves in the first frame more than 0.23 seconds after the last, which at 60 frames a
// second is 14 frames or 0.233 seconds. The short lap takes about 1.58 seconds, room for six more
// after the first, so 7. The long lap lasts over 6 seconds, and there the limit of ten decides.
TEST(Boat, ThrowsAtMostTenBagsAQuarterSecondApartWhileLappingTheCircle) {
    struct Case {
        const char* what;
        float finishSpeed; // a lap lasts 31.85 units / (5 × finishSpeed) seconds
        int bags;
    };
    for (const Case c : {Case{"long lap", 1.0f, 10}, Case{"short lap", 4.0f, 7}}) {
        SCOPED_TRACE(c.what);
        BoatGame game;
        game.boat->maxSpeed = 5.0f;
        game.boat->finishSpeed = c.finishSpeed;
        game.boat->acceleration = 1000.0f;
        ASSERT_TRUE(game.DriveOntoFinishCircle());
        // The first bag leaves in the frame that brought the boat onto the circle.
        std::vector<float> times;
        int seen = game.boat->numBagsSpawned;
        if (seen == 1) times.push_back(game.world.Seconds());
        EXPECT_EQ(seen, 1);
        // Ten seconds outlast even the long lap, so bags thrown after the lap or beyond the limit
        // would be counted.
        for (int frame = 0; frame < 60 * 10; ++frame) {
            game.world.Frames(1);
            if (game.boat->numBagsSpawned != seen) {
                // A frame may add one bag at most; two at once would also spoil the times compared
                // below.
                EXPECT_EQ(game.boat->numBagsSpawned, seen + 1);
                seen = game.boat->numBagsSpawned;
                times.push_back(game.world.Seconds());
            }
        }
        EXPECT_EQ(game.boat->numBagsSpawned, c.bags);
        for (std::size_t i = 1; i < times.size(); ++i) {
            EXPECT_GT(times[i] - times[i - 1], 0.23f);
            EXPECT_LE(times[i] - times[i - 1], 0.23f + 1.0f / 60.0f + 1e-4f);
        }
    }
}

TEST(Boat, FingerBindingsRaiseTheMovingEventsOnly) {
    BoatGame game;
    EventRecorder events;
    events.Record(game.boat->OnStartedMoving, "OnStartedMoving");
    events.Record(game.boat->OnStoppedMoving, "OnStoppedMoving");
    game.boat->OnFingerDown();
    // The call raises the event and leaves the flag alone. Setting the boat in motion is up to
    // whoever listens.
    EXPECT_FALSE(game.boat->accelerating);
    EXPECT_TRUE(game.boat->IsIdle());
    game.boat->OnFingerUp();
    EXPECT_EQ(events.Entries(), (std::vector<std::string>{"OnStartedMoving", "OnStoppedMoving"}));
    // Sets the same two flags that HandOverAtFinish() sets by hand in the other tests.
    game.boat->OnFinished();
    EXPECT_TRUE(game.boat->finished);
    EXPECT_TRUE(game.boat->accelerating);
}

TEST(Boat, WithoutAPathNothingMovesAndNoDrivingEventIsRaised) {
    BoatGame game;
    EventRecorder events;
    game.Record(events);
    // Taken away after the world has started, with acceleration on. The speed staying at zero
    // shows that the whole driving step is skipped, not just the movement.
    game.boat->path = nullptr;
    game.boat->accelerating = true;
    game.world.Steps(5);
    EXPECT_EQ(events.Count("OnUpdatedDriving"), 0);
    EXPECT_EQ(game.boat->currentSpeed, 0.0f);
}

TEST(Boat, PassingTheFinishLineIsReportedEveryFrameUntilTheFinishIsHandedOver) {
    BoatGame game;
    EventRecorder events;
    game.Record(events);
    game.boat->maxSpeed = 5.0f;
    game.boat->acceleration = 50.0f;
    game.boat->accelerating = true;
    const float finishLine = game.layout->GetNormalizedFinishDistance();
    ASSERT_TRUE(game.world.RunUntil([&] { return events.Count("OnPassedFinishLine") > 0; }, 3000));
    EXPECT_GE(game.boat->progressOnPath, finishLine);
    // The run ends with the first report, so a higher count would mean more than one report in a
    // frame.
    EXPECT_EQ(events.Count("OnPassedFinishLine"), 1);
    // Nobody handed the finish over yet: the next frame reports it again.
    game.world.Frames(1);
    EXPECT_EQ(events.Count("OnPassedFinishLine"), 2);
    // Sets finished, which is what ends the reports: five more frames leave the count at 2.
    game.HandOverAtFinish();
    game.world.Frames(5);
    EXPECT_EQ(events.Count("OnPassedFinishLine"), 2);
}
