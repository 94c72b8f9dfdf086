/*
 * Plays short rivers with obstacles on them to check how ObstaclePolicy times its way past. The
 * helpers describe a straight level and put the obstacles on it while the level is being made. A
 * test then either lets the bot play in a GameFixture world and reads the policy's course and
 * records, or runs LevelTrial with a list of waits. An empty list leaves the waits to the policy,
 * a filled one is played back.
 */
#include "game/devtools/ObstaclePolicy.h"

#include "engine/core/SceneObject.h"
#include "game/boat/Boat.h"
#include "game/boat/BoatTuning.h"
#include "game/control/GameController.h"
#include "game/devtools/AutoplayBot.h"
#include "game/devtools/LevelTrial.h"
#include "game/level/LevelLayout.h"
#include "game/level/ObstacleKinds.h"
#include "game/level/ObstacleRegistry.h"
#include "game/path/BezierSpline.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

using game::AutoplayBot;
using game::ObstacleKinds;
using game::ObstacleParams;
using game::ObstaclePolicy;
using game::ObstacleRegistry;
using testsupport::FixtureLevel;
using testsupport::GameFixture;

namespace {

struct Placed {
    ObstacleParams params;
    float at;
};

ObstacleParams Kind(const char* type, float offset, float delay = 0.0f) {
    ObstacleParams params;
    params.type = type;
    params.offset = offset;
    params.delay = delay;
    return params;
}

FixtureLevel RiverWith(float length, std::vector<Placed> placed) {
    FixtureLevel level = FixtureLevel::Straight(length);
    level.name = "GateAndBar";
    auto registry = std::make_shared<ObstacleRegistry>(ObstacleRegistry::WithDefaultKinds());
    // The lambda is stored in the level and runs after this function has returned, so it holds its
    // own copies of the registry pointer and the placements.
    level.decorate = [registry, placed](engine::SceneObject& root, game::LevelLayout& layout) {
        layout.path->CalculateArcLenghts(5 * layout.path->ControlPointCount());
        engine::SceneObject& holder = root.CreateChild("Obstacles");
        for (const Placed& p : placed)
            if (engine::SceneObject* obstacle = registry->Create(p.params, holder))
                ObstacleRegistry::PlaceOnRiver(obstacle->transform, *layout.path, p.at, p.params);
    };
    return level;
}

// A gate across the river, then a boom turning across the line: neither can be passed by holding on.
FixtureLevel GateAndBar() {
    return RiverWith(110.0f, {{Kind(ObstacleKinds::GATE, 0.0f, 1.1f), 0.3f},
                              {Kind(ObstacleKinds::ROTATING_BAR, 1.2f, 1.1f), 0.65f}});
}

} // namespace

TEST(ObstaclePolicy, TheBotWinsALevelWithAGateAndABarByWaitingForThem) {
    GameFixture world;
    world.withGameController = true;
    world.withBoatInput = true;
    world.mainLevels.levels = {GateAndBar().MakeTemplate()};
    world.Build();
    game::BoatTuning().ApplyTo(*world.boat);
    std::ostringstream out;
    world.engine.BeginBatch();
    AutoplayBot& bot = world.Scene().CreateObject("AutoplayBot").AddComponent<AutoplayBot>();
    bot.levelsToPlay = 1;
    bot.out = &out;
    world.engine.EndBatch();
    auto* policy = dynamic_cast<ObstaclePolicy*>(bot.policy.get());
    ASSERT_NE(policy, nullptr) << "the bot reads the obstacles unless told otherwise";
    // A finished result does not rule out a crash on the way: the last test here finishes after a
    // crash and a respawn. So the crashes are counted separately.
    int crashes = 0;
    engine::Subscription crashed = world.boat->OnCrashed.Subscribe([&] { ++crashes; });
    // The limit of 60 * 120 = 7200 makes a bot that never gets through fail the test instead of
    // hanging it.
    ASSERT_TRUE(world.RunUntil([&] { return bot.Done(); }, 60 * 120));

    ASSERT_EQ(bot.Results().size(), 1u);
    EXPECT_TRUE(bot.Results()[0].finished) << out.str();
    EXPECT_EQ(crashes, 0);
    ASSERT_EQ(policy->Course().Groups().size(), 2u);
    EXPECT_EQ(policy->Course().Hazards()[0].name, "gate #1");
    EXPECT_EQ(policy->Course().Hazards()[1].name, "rotating_bar #2");
    // One of the two groups may be open on arrival and need no wait, so waits of 0 and 40 would
    // pass, but 0 and 0 would not.
    int waited = 0;
    for (const ObstaclePolicy::GroupRecord& record : policy->Records()) {
        EXPECT_TRUE(record.reached);
        EXPECT_GE(record.wait, 0);
        if (record.wait > 0) ++waited;
    }
    EXPECT_GE(waited, 1) << "holding straight through does not pass both";
    // Holding on from the spawn crashes into the gate: the waiting is what wins.
    game::LevelTrial::Settings settings;
    // The schedule has one wait for each of the two groups, and a wait of 0 means going through
    // without stopping.
    const game::LevelTrial::Outcome held =
        game::LevelTrial::Run(GateAndBar().MakeTemplate(), settings, {0, 0});
    EXPECT_TRUE(held.crashed);
}

TEST(ObstaclePolicy, PlaysBackAScheduleItIsGiven) {
    game::LevelTrial::Settings settings;
    const engine::Template level = GateAndBar().MakeTemplate();
    const game::LevelTrial::Outcome forecast = game::LevelTrial::Run(level, settings, {});
    ASSERT_TRUE(forecast.finished);
    std::vector<int> waits;
    // The list carries no group names, so a wait belongs to its group by position alone and the
    // order of the records must be kept.
    for (const ObstaclePolicy::GroupRecord& record : forecast.records)
        waits.push_back(record.wait);
    const game::LevelTrial::Outcome played = game::LevelTrial::Run(level, settings, waits);
    EXPECT_TRUE(played.finished);
    EXPECT_EQ(played.frames, forecast.frames);
    for (const ObstaclePolicy::GroupRecord& record : played.records) {
        EXPECT_TRUE(record.scheduled);
        EXPECT_EQ(record.windowLow, -1) << "a scheduled wait is not forecast";
    }
    EXPECT_TRUE(played == forecast);
}

TEST(ObstaclePolicy, AfterAContinueItLooksAtTheRiverAgainWithoutTheObstacleThatWasHit) {
    // Guards a fault: the policy kept the colliders of the obstacle a continue removes and read them after
    // they were gone.
    GameFixture world;
    world.withGameController = true;
    world.withBoatInput = true;
    // The rock has offset 0 and so lies on the line the boat holds, which makes the crash certain.
    // The bar further on is what remains to be passed after the continue.
    world.mainLevels.levels = {RiverWith(70.0f, {{Kind(ObstacleKinds::ROCK, 0.0f), 0.4f},
                                                 {Kind(ObstacleKinds::ROTATING_BAR, 1.2f), 0.7f}})
                                   .MakeTemplate()};
    world.Build();
    game::BoatTuning().ApplyTo(*world.boat);
    std::ostringstream out;
    world.engine.BeginBatch();
    AutoplayBot& bot = world.Scene().CreateObject("AutoplayBot").AddComponent<AutoplayBot>();
    bot.levelsToPlay = 1;
    bot.out = &out;
    world.engine.EndBatch();
    auto* policy = dynamic_cast<ObstaclePolicy*>(bot.policy.get());
    ASSERT_NE(policy, nullptr);
    ASSERT_TRUE(world.RunUntil([&] { return !world.boat->alive; }, 60 * 30)) << "the rock blocks the line";
    world.gameController->Respawn();
    // The policy needs a frame after the respawn to look at the river again; the course is read
    // only after that.
    world.Frames(1);
    ASSERT_EQ(policy->Course().Hazards().size(), 1u);
    // The number in a name is the place in the current course, counted from 1. With the rock gone
    // the bar moves from #2 to #1, which shows that the course was built anew.
    EXPECT_EQ(policy->Course().Hazards()[0].name, "rotating_bar #1");
    ASSERT_TRUE(world.RunUntil([&] { return bot.Done(); }, 60 * 60));
    ASSERT_EQ(bot.Results().size(), 1u);
    EXPECT_TRUE(bot.Results()[0].finished) << out.str();
}
