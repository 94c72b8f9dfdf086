// The cost of the boat's physics step on a level-sized river (61 control points, 20 S-bends): the boat's own
// step (driving, bank and lift, the track update it triggers, the debug graph), and a whole engine frame
// holding one physics step with the boat, against the same frame with the boat switched off, all measured
// in the same run. The heap allocations of a steady-state step are counted (goal: none).
#include "bench/support/RecordedTimes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/debug/DebugGraph.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/KinematicBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenManager.h"
#include "game/boat/Boat.h"
#include "game/boat/BoatVisual.h"
#include "game/campaign/LevelController.h"
#include "game/control/Runner.h"
#include "game/core/StaticHelper.h"
#include "game/level/Effects.h"
#include "game/level/LevelLayout.h"
#include "game/path/BezierSpline.h"
#include "game/services/PersistentData.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

constexpr int kCurves = 20;
constexpr float kPhysicsStep = 0.02f;

nlohmann::json PathJson(const std::vector<glm::vec3>& points, bool loop) {
    nlohmann::json jsonPoints = nlohmann::json::array();
    for (const glm::vec3& p : points)
        jsonPoints.push_back({p.x, p.y, p.z});
    return {
        {"points", jsonPoints}, {"modes", std::vector<int>((points.size() - 1) / 3 + 1, 0)}, {"loop", loop}};
}

// Knots every 10 units along +Z, swinging 4 units left and right, each leaving and arriving along +Z.
nlohmann::json RiverJson() {
    std::vector<glm::vec3> points;
    for (int k = 0; k <= kCurves; ++k) {
        const glm::vec3 knot((k % 2 == 0 ? -4.0f : 4.0f), 0.0f, 10.0f * static_cast<float>(k));
        if (k > 0) points.push_back(knot - glm::vec3(0, 0, 3.5f));
        points.push_back(knot);
        if (k < kCurves) points.push_back(knot + glm::vec3(0, 0, 3.5f));
    }
    return PathJson(points, false);
}

nlohmann::json CircleJson(float r) {
    const float k = 0.5522847f * r;
    return PathJson({{-r, 0, 0},
                     {-r, 0, k},
                     {-k, 0, r},
                     {0, 0, r},
                     {k, 0, r},
                     {r, 0, k},
                     {r, 0, 0},
                     {r, 0, -k},
                     {k, 0, -r},
                     {0, 0, -r},
                     {-k, 0, -r},
                     {-r, 0, -k},
                     {-r, 0, 0}},
                    true);
}

engine::Template LevelTemplate() {
    return engine::Template("BenchLevel", [](engine::SceneObject& root) {
        auto& layout = root.AddComponent<game::LevelLayout>();
        for (const char* name : {"Trash", "Start", "Finish", "Visual"})
            root.CreateChild(name);
        auto& river = root.CreateChild("River").AddComponent<game::BezierSpline>();
        river.FromJson(RiverJson());
        auto& circle =
            root.CreateChild("FinishCircle").CreateChild("Circle").AddComponent<game::BezierSpline>();
        circle.FromJson(CircleJson(5.07f));
        layout.path = &river;
        layout.finishPath = &circle;
    });
}

// The game scene of the behaviour tests, on a real clock so that every frame of 0.02 s holds exactly one
// physics step.
class BoatScene {
public:
    BoatScene() {
        engine::Log::SetConsoleEnabled(false);
        game::PersistentData::SetStore(&prefs);
        engine::PhysicsWorld::Install(engine);
        engine::TweenManager::Install(engine);
        engine::DebugGraph::Install(engine);
        engine.BeginBatch();
        engine::Scene& scene = engine.ActiveScene();
        scene.CreateObject("Runner").AddComponent<game::Runner>();
        scene.CreateObject("Effects").AddComponent<game::Effects>();
        engine::SceneObject& boatObject = scene.CreateObject("Boat");
        boatObject.AddComponent<engine::KinematicBody>();
        auto& hull = boatObject.AddComponent<engine::CapsuleCollider>();
        hull.direction = engine::CapsuleDirection::Z;
        hull.radius = 0.4f;
        hull.height = 1.6f;
        boat = &boatObject.AddComponent<game::Boat>();
        engine::SceneObject& visualObject = boatObject.CreateChild("BoatVisual");
        auto& visual = visualObject.AddComponent<game::BoatVisual>();
        visual.boatVisual = &visualObject.CreateChild("Model");
        boat->boatVisual = &visual;
        boat->maxSpeed = 8.0f;
        boat->acceleration = 40.0f;
        boat->deceleration = 60.0f;
        boat->advanceDirection = 0.01f;
        boat->rollAmount = 0.4f;
        controller = &scene.CreateObject("LevelController").AddComponent<game::LevelController>();
        controller->mainLevels.levels = {LevelTemplate()};
        engine.EndBatch();
        engine.Frame(kPhysicsStep);
        boat->accelerating = true;
        // A few seconds of driving: every list and series has met its size before counting starts.
        for (int i = 0; i < 500; ++i)
            Frame();
    }
    ~BoatScene() {
        engine.Shutdown();
        game::StaticHelper::Clear();
        game::PersistentData::SetStore(nullptr);
        engine::Log::SetConsoleEnabled(true);
    }

    // Keeps the boat on the river, short of the finish line, so every step is an ordinary driving step.
    void KeepOnRiver() {
        if (boat->progressOnPath > 0.8f) boat->progressOnPath = 0.1f;
    }
    void Frame() {
        KeepOnRiver();
        engine.Frame(kPhysicsStep);
    }
    // The boat's own step, inside a physics step of the clock as the engine would run it.
    void BoatStep() {
        KeepOnRiver();
        engine::Clock& clock = engine.GetClock();
        clock.BeginFrame(kPhysicsStep);
        while (clock.NextPhysicsStep())
            boat->OnPhysicsStep();
        clock.EndPhysicsSteps();
    }

    engine::Prefs prefs;
    engine::Engine engine{false};
    game::Boat* boat = nullptr;
    game::LevelController* controller = nullptr;
};

void ReportAllocations(benchmark::State& state, std::int64_t before) {
    state.counters["allocs_per_step"] =
        static_cast<double>(testsupport::AllocationCount() - before) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

void BM_BoatPhysicsStep(benchmark::State& state) {
    BoatScene scene;
    const std::int64_t before = testsupport::AllocationCount();
    for (auto _ : state)
        scene.BoatStep();
    ReportAllocations(state, before);
    state.counters["control_points"] =
        static_cast<double>(scene.controller->currentLevel->path->ControlPointCount());
}
BENCHMARK(BM_BoatPhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_FrameWithBoat(benchmark::State& state) {
    BoatScene scene;
    const std::int64_t before = testsupport::AllocationCount();
    for (auto _ : state)
        scene.Frame();
    ReportAllocations(state, before);
}
BENCHMARK(BM_FrameWithBoat)->Unit(benchmark::kMicrosecond);

// The baseline: the same scene and frame with the boat switched off.
void BM_FrameWithoutBoat(benchmark::State& state) {
    BoatScene scene;
    scene.boat->SetEnabled(false);
    const std::int64_t before = testsupport::AllocationCount();
    for (auto _ : state)
        scene.Frame();
    ReportAllocations(state, before);
}
BENCHMARK(BM_FrameWithoutBoat)->Unit(benchmark::kMicrosecond);

// The boat's step as a share of the 20 ms physics step and the frame with the boat against the frame without
// it, all measured in this run.
void PrintShares(const benchsupport::RecordedTimes& times) {
    const double step = times.Time("BM_BoatPhysicsStep");
    const double with = times.Time("BM_FrameWithBoat");
    const double without = times.Time("BM_FrameWithoutBoat");
    if (step > 0.0)
        std::printf("boat physics step: %.2f us = %.4f%% of the 20 ms step\n", step, step / 200.0);
    if (with > 0.0 && without > 0.0)
        std::printf("frame with one physics step: with the boat %.2f us, without %.2f us, ratio %.2fx\n",
                    with, without, with / without);
}

} // namespace

int main(int argc, char** argv) {
    return benchsupport::RunWithTimes(argc, argv, PrintShares);
}
