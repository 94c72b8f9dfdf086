/*
 * Lays obstacles on test rivers and lets WinSearch look for waits that lead past them, then checks
 * its report: whether the level was won, which wait an obstacle group got and how wide its window
 * is. LevelTrial plays one given schedule of waits, counted in frames, and confirms the window's
 * edges from outside the search. Both take a level template and trial settings, which RiverWith
 * and Quick supply.
 */
#include "game/devtools/WinSearch.h"

#include "game/devtools/LevelTrial.h"
#include "game/level/LevelLayout.h"
#include "game/level/ObstacleKinds.h"
#include "game/level/ObstacleRegistry.h"
#include "game/path/BezierSpline.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using game::LevelTrial;
using game::ObstacleKinds;
using game::ObstacleParams;
using game::ObstacleRegistry;
using game::WinSearch;
using testsupport::FixtureLevel;

namespace {

// An obstacle's place in the list passed to RiverWith gives its number in the reports, counted
// over all kinds: a lone rock listed after a bar is "rock #2".
struct Placed {
    ObstacleParams params;
    float at; // length fraction of the river
};

ObstacleParams Kind(const char* type, float offset, float delay = 0.0f) {
    ObstacleParams params;
    params.type = type;
    params.offset = offset;
    params.delay = delay;
    return params;
}

// A straight river of `length` with the obstacles built by the registry under "Obstacles", as the level
// files build them.
engine::Template RiverWith(float length, std::vector<Placed> placed, const std::string& name) {
    FixtureLevel level = FixtureLevel::Straight(length);
    level.name = name;
    auto registry = std::make_shared<ObstacleRegistry>(ObstacleRegistry::WithDefaultKinds());
    // The lambda shares ownership of the registry and holds its own copy of the list, so it can
    // still run after RiverWith has returned.
    level.decorate = [registry, placed](engine::SceneObject& root, game::LevelLayout& layout) {
        // Measured before the loop, because `at` is a fraction of the path's length: 0.5 on a
        // river of 80 is 40 along it.
        layout.path->CalculateArcLenghts(5 * layout.path->ControlPointCount());
        engine::SceneObject& holder = root.CreateChild("Obstacles");
        for (const Placed& p : placed)
            if (engine::SceneObject* obstacle = registry->Create(p.params, holder))
                ObstacleRegistry::PlaceOnRiver(obstacle->transform, *layout.path, p.at, p.params);
    };
    return level.MakeTemplate();
}

WinSearch::Settings Quick() {
    WinSearch::Settings settings;
    settings.trial.trashPrefabs = {testsupport::GameFixture::TrashTemplate()};
    return settings;
}

// The boom turns once in 4 s about a post 1.2 to the right of the line; its 1.8 half-length crosses the
// line twice a turn.
Placed BarAcross(float at, float delay = 0.0f) {
    // With a reach of 1.8 from a post 1.2 away, the boom covers the line while within acos(1.2 /
    // 1.8), about 48 degrees, of square across. That is 96 of each 180 degrees, which leaves the
    // bare line clear for about 0.93 s of each 2 s half turn.
    return {Kind(ObstacleKinds::ROTATING_BAR, 1.2f, delay), at};
}

} // namespace

TEST(WinSearch, FindsARunPastARotatingBarAcrossTheLineAndMeasuresItsWindow) {
    const WinSearch::Report report = WinSearch::Run(RiverWith(80.0f, {BarAcross(0.5f)}, "Bar"), Quick());
    ASSERT_TRUE(report.won) << report.failure;
    EXPECT_TRUE(report.deterministic);
    EXPECT_EQ(report.obstacles, 1);
    ASSERT_EQ(report.groups.size(), 1u);
    EXPECT_FLOAT_EQ(report.length, 80.0f);
    const WinSearch::GroupReport& bar = report.groups[0];
    EXPECT_EQ(bar.obstacles, "rotating_bar #1");
    EXPECT_FLOAT_EQ(bar.period, 4.0f);
    EXPECT_FALSE(bar.open) << "a boom across the line closes the way twice a turn";
    EXPECT_GE(bar.wait, bar.windowLow);
    EXPECT_LE(bar.wait, bar.windowHigh);
    // The boom leaves the line clear for less than half of its 2 s between crossings once the hull's
    // length and width are counted, and for more than a few frames.
    EXPECT_GT(bar.WindowSeconds(), 0.2);
    EXPECT_LT(bar.WindowSeconds(), 1.6);
    EXPECT_EQ(report.Tightest(), 0);
    EXPECT_NE(report.TightestText().find("rotating_bar #1"), std::string::npos) << report.TightestText();
    ASSERT_TRUE(report.finishLineTime);
    EXPECT_GT(report.lapTime, *report.finishLineTime);
    // Both edges of the window are real: one frame beyond either side crashes into the bar.
    const WinSearch::Settings settings = Quick();
    const engine::Template level = RiverWith(80.0f, {BarAcross(0.5f)}, "Bar");
    // The edges belong to the window, so the first waits that fail are low - 1 and high + 1; a
    // window starting at 0 has no earlier wait to try.
    for (int wait : {bar.windowLow - 1, bar.windowHigh + 1}) {
        if (wait < 0) continue;
        SCOPED_TRACE(wait);
        const LevelTrial::Outcome outcome = LevelTrial::Run(level, settings.trial, {wait}, 0);
        EXPECT_TRUE(outcome.crashed);
        EXPECT_EQ(outcome.crashedInto, "rotating_bar #1");
    }
    for (int wait : {bar.windowLow, bar.windowHigh}) {
        SCOPED_TRACE(wait);
        EXPECT_EQ(LevelTrial::Run(level, settings.trial, {wait}, 0).groupsCrossed, 1);
    }
}

TEST(WinSearch, ReportsALevelBlockedByARockOnTheLineAndNamesTheRock) {
    // The rock has offset 0 and stands still, so no wait can open the way past it, and the search
    // has to fail with its name.
    const WinSearch::Report report = WinSearch::Run(
        RiverWith(80.0f, {BarAcross(0.3f), {Kind(ObstacleKinds::ROCK, 0.0f), 0.6f}}, "Blocked"), Quick());
    EXPECT_FALSE(report.won);
    EXPECT_EQ(report.obstacles, 2);
    EXPECT_NE(report.failure.find("every timing crashed at rock #2"), std::string::npos) << report.failure;
    EXPECT_NE(report.Summary().find("NOT WINNABLE"), std::string::npos);
    EXPECT_LT(report.trials, 40) << "a still obstacle is not worth trying other timings for";
}

TEST(WinSearch, StillObstaclesBesideTheLineLeaveTheWindowOpen) {
    const WinSearch::Report report = WinSearch::Run(
        RiverWith(70.0f, {{Kind(ObstacleKinds::ROCK, 1.8f), 0.4f}, {Kind(ObstacleKinds::BUOY, -1.3f), 0.7f}},
                  "Beside"),
        Quick());
    ASSERT_TRUE(report.won) << report.failure;
    EXPECT_EQ(report.obstacles, 2);
    for (const WinSearch::GroupReport& group : report.groups) {
        // These obstacles stand still at 1.8 and 1.3 from the line on opposite sides, so going at
        // once works and no later wait closes the way.
        EXPECT_EQ(group.wait, 0) << group.obstacles;
        EXPECT_TRUE(group.open) << group.obstacles;
    }
    EXPECT_EQ(report.TightestText(), "open");
}

TEST(WinSearch, ALevelWithoutObstaclesHasNoWindow) {
    const WinSearch::Report report = WinSearch::Run(FixtureLevel::Winding().MakeTemplate(), Quick());
    ASSERT_TRUE(report.won) << report.failure;
    EXPECT_EQ(report.obstacles, 0);
    EXPECT_TRUE(report.schedule.empty());
    // "none" means there was no group to measure, unlike "open" above, where groups exist but do
    // not limit the wait.
    EXPECT_EQ(report.TightestText(), "none");
}

TEST(LevelTrial, TheSameScheduleGivesTheSameRun) {
    const engine::Template level =
        RiverWith(90.0f, {BarAcross(0.35f), {Kind(ObstacleKinds::GATE, 0.0f, 0.4f), 0.7f}}, "Twice");
    const WinSearch::Settings settings = Quick();
    // A schedule that crashes is as repeatable as one that wins.
    for (const std::vector<int>& schedule : std::vector<std::vector<int>>{{}, {0, 0}, {40}, {7, 100}}) {
        SCOPED_TRACE(::testing::PrintToString(schedule));
        const LevelTrial::Outcome first = LevelTrial::Run(level, settings.trial, schedule);
        const LevelTrial::Outcome second = LevelTrial::Run(level, settings.trial, schedule);
        // Outcomes are compared whole first; the single fields then show which one differs. The
        // time is compared without tolerance, since a repeated run must match exactly.
        EXPECT_TRUE(first == second);
        EXPECT_EQ(first.frames, second.frames);
        EXPECT_EQ(first.crashedInto, second.crashedInto);
        EXPECT_EQ(first.time, second.time);
    }
}
