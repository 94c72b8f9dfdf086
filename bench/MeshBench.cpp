// The river meshes. The track ribbon is regenerated on every physics step of the boat: its incremental
// build on a 300-unit river with the boat at 8 units a second, against rebuilding the ribbon's whole part
// every step, both measured in this run, with the heap allocations of a regenerate counted (goal: none).
// Then the full build of a level's river layers (water, banks, ground) on the longest river (380 units),
// against the bare path queries those rows need.
#include "bench/support/RecordedTimes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "game/level/LimitedSplineMeshGenerator.h"
#include "game/level/RiverMeshes.h"
#include "game/level/SharedMaterials.h"
#include "game/level/SplineMeshGenerator.h"
#include "game/path/BezierSpline.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/GameFixture.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr float BOAT_SPEED = 8.0f;    // world units a second
constexpr float PHYSICS_STEP = 0.02f; // seconds
constexpr float TRACK_ACCURACY = 0.5f;

class RiverScene {
public:
    explicit RiverScene(float length) {
        engine::Log::SetConsoleEnabled(false);
        level = &engine.ActiveScene().CreateObject("BenchLevel");
        river = &level->CreateChild("River").AddComponent<game::BezierSpline>();
        for (int curves = 1;; ++curves) {
            river->FromJson(testsupport::FixtureLevel::SBendPath(curves));
            river->CalculateArcLenghts(5 * river->ControlPointCount());
            if (river->GetAccurateDistance() >= length) break;
        }
        visual = &level->CreateChild("Visual");
    }
    ~RiverScene() { engine::Log::SetConsoleEnabled(true); }

    engine::Engine engine{true};
    game::SharedMaterials materials;
    engine::SceneObject* level = nullptr;
    engine::SceneObject* visual = nullptr;
    game::BezierSpline* river = nullptr;
};

// The ribbon behind a boat driving the whole river, one regenerate per physics step; at the end of the
// river it starts over empty, as on the next level.
void DriveTrack(benchmark::State& state, bool cached) {
    RiverScene scene(300.0f);
    game::LimitedSplineMeshGenerator& track =
        game::RiverMeshes::AddTrack(*scene.visual, *scene.river, scene.materials, 0.0f, 0.7f, TRACK_ACCURACY);
    track.cached = cached;
    const float advance = BOAT_SPEED * PHYSICS_STEP / scene.river->GetAccurateDistance();
    auto restart = [&] {
        track.oldTo = -1.0f;
        track.lastIndex = 0;
        track.from = 0.0f;
        track.to = 0.0f;
    };
    // One drive down the river first: the buffers reach their size.
    for (track.to = 0.0f; track.to <= 1.0f; track.to += advance)
        track.RegenerateMesh();
    restart();
    std::int64_t builds = 0;
    std::uint64_t lastVersion = track.mesh->Version();
    const std::int64_t before = testsupport::AllocationCount();
    for (auto _ : state) {
        track.to += advance;
        if (track.to > 1.0f) restart();
        track.RegenerateMesh();
        if (track.mesh->Version() != lastVersion) {
            lastVersion = track.mesh->Version();
            ++builds;
        }
    }
    const auto iterations = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["allocs_per_regenerate"] =
        static_cast<double>(testsupport::AllocationCount() - before) / iterations;
    state.counters["builds_per_regenerate"] = static_cast<double>(builds) / iterations;
    state.counters["river_length"] = scene.river->GetAccurateDistance();
    state.counters["rows"] = static_cast<double>(track.vertices.size() / 2);
}

void BM_TrackRibbonExtend(benchmark::State& state) {
    DriveTrack(state, true);
}
BENCHMARK(BM_TrackRibbonExtend)->Unit(benchmark::kMicrosecond);

// The baseline: the same ribbon rebuilt from its start to the boat on every step.
void BM_TrackRibbonRebuild(benchmark::State& state) {
    DriveTrack(state, false);
}
BENCHMARK(BM_TrackRibbonRebuild)->Unit(benchmark::kMicrosecond);

void BM_RiverLayersFullBuild(benchmark::State& state) {
    RiverScene scene(380.0f);
    const std::vector<game::SplineMeshGenerator*> layers = game::RiverMeshes::AddLayers(
        *scene.visual, *scene.river, game::RiverMeshes::DefaultLayers(), scene.materials);
    for (game::SplineMeshGenerator* layer : layers)
        layer->RegenerateMesh();
    const std::int64_t before = testsupport::AllocationCount();
    for (auto _ : state)
        for (game::SplineMeshGenerator* layer : layers)
            layer->RegenerateMesh();
    state.counters["allocs_per_build"] =
        static_cast<double>(testsupport::AllocationCount() - before) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["river_length"] = scene.river->GetAccurateDistance();
    state.counters["layers"] = static_cast<double>(layers.size());
    state.counters["rows_per_layer"] = static_cast<double>(layers.front()->debugPoints.size());
}
BENCHMARK(BM_RiverLayersFullBuild)->Unit(benchmark::kMicrosecond);

// The baseline: the point and direction queries of the same rows, nothing else.
void BM_RiverLayersPathQueries(benchmark::State& state) {
    RiverScene scene(380.0f);
    const float step = 1.0f / scene.river->GetAccurateDistance();
    const int layers = static_cast<int>(game::RiverMeshes::DefaultLayers().size());
    for (auto _ : state)
        for (int layer = 0; layer < layers; ++layer)
            for (float u = 0.0f;; u = std::min(u, 1.0f) + step) {
                benchmark::DoNotOptimize(scene.river->GetAccuratePoint(std::min(u, 1.0f)));
                benchmark::DoNotOptimize(scene.river->GetAccurateDirection(std::min(u, 1.0f)));
                if (u >= 1.0f) break;
            }
}
BENCHMARK(BM_RiverLayersPathQueries)->Unit(benchmark::kMicrosecond);

// The ratios and shares of the figures measured in this run.
void PrintShares(const benchsupport::RecordedTimes& times) {
    const double extend = times.Time("BM_TrackRibbonExtend");
    const double rebuild = times.Time("BM_TrackRibbonRebuild");
    const double layers = times.Time("BM_RiverLayersFullBuild");
    const double queries = times.Time("BM_RiverLayersPathQueries");
    if (extend > 0.0 && rebuild > 0.0)
        std::printf("track ribbon per physics step: %.2f us (%.4f%% of the 20 ms step); rebuilding it "
                    "instead: %.2f us, %.1fx the incremental build\n",
                    extend, extend / 200.0, rebuild, rebuild / extend);
    if (layers > 0.0 && queries > 0.0)
        std::printf("river layers of the longest river: %.1f us (%.2f%% of a 16.7 ms frame), %.2fx the "
                    "path queries alone (%.1f us)\n",
                    layers, layers / 166.7, layers / queries, queries);
}

} // namespace

int main(int argc, char** argv) {
    return benchsupport::RunWithTimes(argc, argv, PrintShares);
}
