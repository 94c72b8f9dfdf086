/*
 * Checks that boat tuning survives a save and load, that bad input falls back to defaults with one
 * logged error, and that the shipped numbers give the intended driving feel. The file tests write
 * into a TempDir and start a LogCapture before the call under test, so the counts cover what that
 * call logs. The last test loads the shipped file, applies it to the boat of a GameFixture world
 * and measures start and stop by counting steps of 0.02 s.
 */
#include "game/boat/BoatTuning.h"

#include "game/boat/Boat.h"
#include "game/path/BezierSpline.h"
#include "game/scenes/GameScene.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using game::BoatTuning;
using testsupport::FixtureLevel;
using testsupport::GameFixture;
using testsupport::LogCapture;
using testsupport::TempDir;

namespace {

const std::filesystem::path SHIPPED =
    std::filesystem::path(RIVERSWEEP_SOURCE_DIR) / "data" / game::GameScene::BOAT_TUNING_FILE;

} // namespace

TEST(BoatTuning, SaveThenLoadGivesTheSameTuning) {
    TempDir dir;
    BoatTuning tuning;
    // The ten values all differ, so a member read back into the wrong field breaks the comparison
    // below.
    tuning.maxSpeed = 9.5f;
    tuning.acceleration = 50.0f;
    tuning.deceleration = 31.0f;
    tuning.finishSpeed = 0.7f;
    tuning.advanceDirection = 0.02f;
    tuning.rollAmount = 0.5f;
    tuning.rollLimit = 15.0f;
    tuning.pitchAmount = -3.0f;
    tuning.hullLength = 2.2f;
    tuning.hullWidth = 1.1f;
    LogCapture log;
    ASSERT_TRUE(tuning.Save(dir / "boat.json", "tuning/boat.json"));
    EXPECT_EQ(BoatTuning::Load(dir / "boat.json", "tuning/boat.json"), tuning);
    // Every captured line counts here, so even a warning fails the round trip.
    EXPECT_EQ(log.Lines().size(), 0u) << log.Dump();
}

TEST(BoatTuning, ABadMemberLogsOneErrorNamingItAndKeepsItsDefault) {
    struct Case {
        const char* key;
        nlohmann::json value;
        std::function<float(const BoatTuning&)> field;
    };
    // Four values are numbers refused for their size or sign (0, -1, 2, 400) and three are not
    // numbers at all. Both kinds must give the same "expected a number" error.
    const std::vector<Case> cases = {
        {"maxSpeed", 0, [](const BoatTuning& t) { return t.maxSpeed; }},
        {"acceleration", "fast", [](const BoatTuning& t) { return t.acceleration; }},
        {"deceleration", -1, [](const BoatTuning& t) { return t.deceleration; }},
        {"finishSpeed", nullptr, [](const BoatTuning& t) { return t.finishSpeed; }},
        {"advanceDirection", 2, [](const BoatTuning& t) { return t.advanceDirection; }},
        {"rollLimit", 400, [](const BoatTuning& t) { return t.rollLimit; }},
        {"hullLength", nlohmann::json::array({1}), [](const BoatTuning& t) { return t.hullLength; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TempDir dir;
        // Starting from the defaults' own JSON leaves the member under test as the one bad entry.
        nlohmann::json file = BoatTuning().ToJson();
        file["hullWidth"] = 0.6; // a good member beside the bad one still counts
        file[c.key] = c.value;
        TempDir::WriteFile(dir / "boat.json", file.dump());
        LogCapture log;
        const BoatTuning tuning = BoatTuning::Load(dir / "boat.json", "tuning/boat.json");
        EXPECT_EQ(c.field(tuning), c.field(BoatTuning()));
        EXPECT_FLOAT_EQ(tuning.hullWidth, 0.6f);
        // The total comes first: together the two counts say that there is one error and that it
        // is the one naming this member.
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1) << log.Dump();
        EXPECT_EQ(log.Count(engine::LogLevel::Error,
                            std::string("tuning/boat.json: ") + c.key + ": expected a number"),
                  1)
            << log.Dump();
    }
}

TEST(BoatTuning, AFileThatDoesNotLoadGivesOneErrorAndEveryDefault) {
    struct Case {
        const char* what;
        const char* text;
        const char* error;
    };
    for (const Case c :
         {Case{"no file", nullptr, "tuning/boat.json: file not found"},
          Case{"not JSON", "{maxSpeed: 3}", "tuning/boat.json: not valid JSON"},
          Case{"another version", R"({"version": 3, "maxSpeed": 2})", "tuning/boat.json: version:"}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // A null text writes nothing, which makes the "no file" case.
        if (c.text) TempDir::WriteFile(dir / "boat.json", c.text);
        LogCapture log;
        // The version case also carries maxSpeed 2; equality with the defaults shows that nothing
        // from a refused file is merged in.
        EXPECT_EQ(BoatTuning::Load(dir / "boat.json", "tuning/boat.json"), BoatTuning());
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << log.Dump();
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.error), 1) << log.Dump();
    }
}

TEST(BoatTuning, TheShippedTuningReachesTopSpeedFastAndStopsWithinAboutOneHullLength) {
    LogCapture log;
    const BoatTuning tuning = BoatTuning::Load(SHIPPED, "tuning/boat.json");
    ASSERT_EQ(log.Lines().size(), 0u) << log.Dump();
    GameFixture world;
    world.trashPrefabs.clear();
    world.mainLevels.levels = {FixtureLevel::Straight(300.0f).MakeTemplate()};
    world.Start();
    game::Boat& boat = *world.boat;
    // Applied after Start, so that nothing done while starting can replace the shipped values.
    tuning.ApplyTo(boat);

    boat.accelerating = true;
    int steps = 0;
    // The cap of 500 steps (10 s) ends the loop if top speed is not reached, and the time check
    // then fails. Passing takes at most 24 steps, 0.48 s.
    while (boat.currentSpeed < boat.maxSpeed && steps < 500) {
        world.Steps(1);
        ++steps;
    }
    const float secondsToTopSpeed = static_cast<float>(steps) * 0.02f;
    EXPECT_LT(secondsToTopSpeed, 0.5f) << "top speed well under a second";

    world.Steps(10);
    boat.accelerating = false;
    const float releasedAt = boat.progressOnPath;
    steps = 0;
    while (boat.currentSpeed > 0.0f && steps < 500) {
        world.Steps(1);
        ++steps;
    }
    // Progress is a fraction of the path, so it is scaled by the path's length: on a path of 300,
    // a gain of 0.01 is 3 units. For a hull of 2 units the stop must lie between 1.5 and 2.5.
    const float stopDistance = (boat.progressOnPath - releasedAt) * boat.path->GetAccurateDistance();
    EXPECT_GT(stopDistance, 0.75f * tuning.hullLength);
    EXPECT_LT(stopDistance, 1.25f * tuning.hullLength);
    EXPECT_LT(static_cast<float>(steps) * 0.02f, 0.6f) << "a released boat visibly slows at once";
}
