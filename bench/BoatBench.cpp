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
#include "game/boat/BoatBuilder.h"
#include "game/boat/BoatVisual.h"
#include "game/campaign/LevelController.h"
#include "game/control/Runner.h"
#include "game/core/StaticHelper.h"
#include "game/level/Effects.h"
#include "game/level/LevelLayout.h"
#include "game/path/BezierSpline.h"
#include "game/services/PersistentData.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/GameFixture.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int CURVES = 20;
constexpr float PHYSICS_STEP = 0.02f;

engine::Template LevelTemplate() {
    return engine::Template("BenchLevel", [](engine::SceneObject& root) {
        auto& layout = root.AddComponent<game::LevelLayout>();
        for (const char* name : {"Trash", "Start", "Finish", "Visual"})
            root.CreateChild(name);
        auto& river = root.CreateChild("River").AddComponent<game::BezierSpline>();
        river.FromJson(testsupport::FixtureLevel::SBendPath(CURVES));
        auto& circle =
            root.CreateChild("FinishCircle").CreateChild("Circle").AddComponent<game::BezierSpline>();
        circle.FromJson(testsupport::FixtureLevel::CirclePath(5.07f));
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
        game::StaticHelper::effects = &scene.CreateObject("Effects").AddComponent<game::Effects>();
        boat = &game::BoatBuilder::Build(scene, {.withInput = false});
        boat->maxSpeed = 8.0f;
        boat->acceleration = 40.0f;
        boat->deceleration = 60.0f;
        boat->advanceDirection = 0.01f;
        boat->rollAmount = 0.4f;
        controller = &scene.CreateObject("LevelController").AddComponent<game::LevelController>();
        game::StaticHelper::levelController = controller;
        controller->mainLevels.levels = {LevelTemplate()};
        engine.EndBatch();
        engine.Frame(PHYSICS_STEP);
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
        engine.Frame(PHYSICS_STEP);
    }
    // The boat's own step, inside a physics step of the clock as the engine would run it.
    void BoatStep() {
        KeepOnRiver();
        engine::Clock& clock = engine.GetClock();
        clock.BeginFrame(PHYSICS_STEP);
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
