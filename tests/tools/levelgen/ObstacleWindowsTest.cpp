#include "tools/levelgen/ObstacleWindows.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/SpaceMath.h"
#include "game/boat/Boat.h"
#include "game/campaign/LevelController.h"
#include "game/devtools/WinSearch.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelLayout.h"
#include "game/level/ObstacleKinds.h"
#include "game/level/ObstacleRegistry.h"
#include "game/path/BezierSpline.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using levelgen::ObstacleWindows;

namespace {

constexpr float RIVER_LENGTH = 60.0f; // a straight river, the obstacle halfway down it
constexpr float OBSTACLE_AT = 30.0f;

game::ObstacleParams Bar(float offset, float period, float sign) {
    game::ObstacleParams p;
    p.type = game::ObstacleKinds::ROTATING_BAR;
    p.offset = offset;
    p.anims = std::vector<game::AnimEntry>{
        {game::AnimAction::LocalRotate, period, {0.0f, 360.0f * sign, 0.0f}, engine::Ease::Linear}};
    return p;
}

game::ObstacleParams Ball(float offset, float swell, float hold, float peak) {
    game::ObstacleParams p;
    p.type = game::ObstacleKinds::SPIKY_BALL;
    p.offset = offset;
    p.anims = std::vector<game::AnimEntry>{
        {game::AnimAction::Scale, swell, glm::vec3(peak), engine::Ease::InOutSine},
        {game::AnimAction::Wait, hold, glm::vec3(0.0f), engine::Ease::Linear},
        {game::AnimAction::Scale, swell, glm::vec3(1.0f), engine::Ease::InOutSine},
        {game::AnimAction::Wait, hold, glm::vec3(0.0f), engine::Ease::Linear}};
    return p;
}

game::ObstacleParams Gate() {
    game::ObstacleParams p;
    p.type = game::ObstacleKinds::GATE;
    return p;
}

// The moving node whose first change from rest tells when the obstacle's cycle began.
std::string MovingNode(const std::string& type) {
    return type == game::ObstacleKinds::GATE ? "LeftDoor"
                                             : std::string(game::ObstacleKinds::MovingNode(type));
}

bool AtRest(const engine::SceneObject& node) {
    const engine::Transform& t = node.transform;
    return glm::all(glm::epsilonEqual(t.LocalScale(), glm::vec3(1.0f), 1e-5f)) &&
           std::abs(std::abs(t.LocalRotation().w) - 1.0f) < 1e-6f;
}

// Plays `level`: the boat waits `timing.waitAt` before obstacle `index` of its "Obstacles" (`at` world units
// down the river), sets off `start` seconds into that obstacle's cycle (a second and a half after its
// animation began) and holds on. True when it gets past untouched.
bool GamePasses(const engine::Template& level, std::size_t index, double at, const std::string& type,
                const levelgen::ObstacleTiming& timing, double start) {
    testsupport::GameFixture world;
    world.trashPrefabs.clear();
    world.mainLevels.levels = {level};
    world.Start();
    game::Boat& boat = *world.boat;
    boat.maxSpeed = 8.0f;
    boat.acceleration = 32.0f;
    boat.deceleration = 20.0f;
    const double length = boat.path->GetAccurateDistance();
    boat.Spawn(static_cast<float>((at - timing.waitAt) / length), boat.path);

    const engine::SceneObject* holder = world.levelController->currentLevel->Object().Find("Obstacles");
    if (!holder || holder->Children().size() <= index) {
        ADD_FAILURE() << "no obstacle " << index;
        return false;
    }
    const engine::SceneObject* node = holder->Children()[index]->Find(MovingNode(type));
    EXPECT_NE(node, nullptr);
    const engine::Clock& clock = world.engine.GetClock();
    double began = -1.0;
    bool going = false;
    for (int frame = 0; frame < 3000; ++frame) {
        world.Frames(1);
        const double now = clock.TimeExact();
        if (began < 0.0) {
            // The cycle began during the frame that first moved the node: half a frame ago, on average.
            if (node && !AtRest(*node)) began = now - 0.5 / 60.0;
            continue;
        }
        if (!going && now - began > 1.5) {
            const double phase = std::fmod(now - began, timing.period);
            const double late = std::fmod(phase - start + timing.period, timing.period);
            if (late < 1.0 / 60.0) {
                boat.accelerating = true;
                going = true;
            }
        }
        if (!boat.alive) return false;
        if (boat.progressOnPath * length > at + timing.clearAt + 0.3) return true;
    }
    ADD_FAILURE() << "the boat neither passed nor crashed";
    return false;
}

// A straight river with one obstacle halfway down it.
engine::Template StraightWith(const game::ObstacleParams& params) {
    testsupport::FixtureLevel level = testsupport::FixtureLevel::Straight(RIVER_LENGTH);
    level.decorate = [params](engine::SceneObject& root, game::LevelLayout& layout) {
        layout.path->CalculateArcLenghts(5 * layout.path->ControlPointCount());
        const game::ObstacleRegistry registry = game::ObstacleRegistry::WithDefaultKinds();
        // The fixture's own holder of obstacles, empty here.
        engine::SceneObject* holder = root.Find("Obstacles");
        engine::SceneObject* obstacle =
            registry.Create(params, holder ? *holder : root.CreateChild("Obstacles"));
        game::ObstacleRegistry::PlaceOnRiver(obstacle->transform, *layout.path, OBSTACLE_AT / RIVER_LENGTH,
                                             params);
    };
    return level.MakeTemplate();
}

} // namespace

// The generator's windows are only worth their numbers if the game agrees with them: every start time the
// timing model calls safe (or fatal) with a margin either side, the real boat, obstacle and physics agree.
TEST(ObstacleWindows, TheGameAgreesWithTheModelAwayFromTheEdgesOfEachWindow) {
    const levelgen::BoatMotion motion;
    const struct {
        const char* what;
        game::ObstacleParams params;
    } cases[] = {
        {"a bar on the right", Bar(1.25f, 3.0f, 1.0f)},
        {"a bar on the left", Bar(-1.3f, 4.0f, -1.0f)},
        {"a fast bar close in", Bar(1.2f, 2.2f, 1.0f)},
        {"a pulsing ball", Ball(0.8f, 0.4f, 0.6f, 2.0f)},
        {"the gate", Gate()},
    };
    constexpr double MARGIN = 0.08; // seconds either side where the verdict must not change
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<levelgen::ObstacleTiming> timing = ObstacleWindows::Measure(c.params, motion);
        ASSERT_TRUE(timing);
        EXPECT_GT(timing->window, 0.2);
        EXPECT_LT(timing->window, timing->period);
        int compared = 0, passes = 0;
        for (int k = 0; k < 12; ++k) {
            const double start = timing->period * k / 12.0;
            const auto verdict = [&](double at) {
                return ObstacleWindows::Passes(c.params, motion, timing->waitAt, timing->clearAt,
                                               std::fmod(at + timing->period, timing->period));
            };
            const bool model = verdict(start);
            if (verdict(start - MARGIN) != model || verdict(start + MARGIN) != model) continue;
            SCOPED_TRACE("setting off " + std::to_string(start) + " s into the cycle");
            EXPECT_EQ(GamePasses(StraightWith(c.params), 0, OBSTACLE_AT, c.params.type, *timing, start),
                      model);
            ++compared;
            passes += model ? 1 : 0;
        }
        // Both verdicts were put to the game.
        EXPECT_GT(passes, 0);
        EXPECT_LT(passes, compared);
    }
}

// The two measures of a window meet: the model's, from a standstill at the always-safe place, and the
// winnability search's, the span of waits that cross at the place the bot lets go, played through the game.
// A bar whose loop the bot has not seen through when it arrives (its delay runs past the approach) counts the
// same, and a bar whose near arm sweeps back towards the boat keeps its short window.
TEST(ObstacleWindows, TheSearchThroughTheGameFindsTheModelsWindow) {
    const levelgen::BoatMotion motion;
    const auto delayed = [](game::ObstacleParams p, float delay) {
        p.delay = delay;
        return p;
    };
    const struct {
        const char* what;
        game::ObstacleParams params;
    } cases[] = {
        {"a bar on the right", Bar(1.25f, 3.0f, 1.0f)},
        {"a slow bar not seen through on arrival", delayed(Bar(1.23f, 5.25f, 1.0f), 2.44f)},
        {"a bar sweeping back at the boat", Bar(1.3f, 4.0f, -1.0f)},
        {"a pulsing ball", Ball(0.8f, 0.4f, 0.6f, 2.0f)},
        {"the gate", Gate()},
    };
    // Seconds the two may differ by: the search counts whole frames, and a release lands a frame apart.
    constexpr double AGREE = 0.12;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<levelgen::ObstacleTiming> timing = ObstacleWindows::Measure(c.params, motion);
        ASSERT_TRUE(timing);
        const game::WinSearch::Report report = game::WinSearch::Run(StraightWith(c.params), {});
        ASSERT_TRUE(report.won) << report.failure;
        ASSERT_EQ(report.Tightest(), 0) << report.Details();
        EXPECT_NEAR(report.groups[0].WindowSeconds(), timing->window, AGREE) << report.Details();
    }
}

TEST(ObstacleWindows, StaticKindsAndOnesThatNeverReachTheLineHaveNoWindow) {
    const levelgen::BoatMotion motion;
    game::ObstacleParams rock;
    rock.type = game::ObstacleKinds::ROCK;
    EXPECT_FALSE(ObstacleWindows::Measure(rock, motion));
    EXPECT_FALSE(ObstacleWindows::Measure(Bar(2.5f, 3.0f, 1.0f), motion));
    EXPECT_FALSE(ObstacleWindows::Measure(Ball(1.6f, 0.4f, 0.6f, 1.6f), motion));
}

TEST(ObstacleWindows, AFasterTurnGivesAShorterWindowAndTheGateKeepsItsFixedSwing) {
    const levelgen::BoatMotion motion;
    const auto slow = ObstacleWindows::Measure(Bar(1.25f, 4.0f, 1.0f), motion);
    const auto fast = ObstacleWindows::Measure(Bar(1.25f, 2.0f, 1.0f), motion);
    ASSERT_TRUE(slow && fast);
    EXPECT_LT(fast->window, slow->window);
    const auto gate = ObstacleWindows::Measure(Gate(), motion);
    ASSERT_TRUE(gate);
    EXPECT_DOUBLE_EQ(gate->period, 3.0);
    // Shut for the down swing, the second it stays down and part of each swing.
    EXPECT_GT(gate->blockedFraction, 1.0 / 3.0);
    EXPECT_LT(gate->blockedFraction, 2.0 / 3.0);
}

// Every crossing obstacle the game ships can be passed: from the place its level leaves for waiting, setting
// off in the middle of its window, on the real river (bends included) with the real obstacle.
TEST(ObstacleWindows, EveryShippedCrossingObstacleLetsAWaitingBoatThroughInItsWindow) {
    const std::filesystem::path data = std::filesystem::path(RIVERSWEEP_SOURCE_DIR) / "data";
    const levelgen::BoatMotion motion;
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data / "levels")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".json" || name == "main.json" || name == "tutorial.json") continue;
        SCOPED_TRACE(name);
        const std::optional<game::LevelFile> level = game::LevelFile::Load(entry.path(), name);
        ASSERT_TRUE(level);
        const engine::Template made = level->MakeTemplate();
        // The river's length as the game measures it, for the obstacles' places in world units.
        engine::Engine engine{true};
        engine::SceneObject& river = engine.ActiveScene().CreateObject("River");
        auto& path = river.AddComponent<game::BezierSpline>();
        path.FromJson(level->river);
        path.CalculateArcLenghts(5 * path.ControlPointCount());
        for (std::size_t i = 0; i < level->obstacles.size(); ++i) {
            const game::LevelFile::PlacedObstacle& obstacle = level->obstacles[i];
            const std::optional<levelgen::ObstacleTiming> timing =
                ObstacleWindows::Measure(obstacle.params, motion);
            if (!timing) continue;
            SCOPED_TRACE("obstacle " + std::to_string(i) + ", " + obstacle.params.type);
            const double middle = std::fmod(timing->windowStart + 0.5 * timing->window, timing->period);
            EXPECT_TRUE(GamePasses(made, i, obstacle.at * path.GetAccurateDistance(), obstacle.params.type,
                                   *timing, middle));
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}
