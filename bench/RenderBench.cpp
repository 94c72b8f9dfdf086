// Frame cost of the renderer at the phone's 720x1280 on the offscreen driver (EGL on Mesa's software
// rasteriser unless SDL_VIDEODRIVER says otherwise). Each frame is waited for (glFinish) so the time is the
// whole frame, not just its submission. The baseline is an empty frame (sky and swap) measured in the same
// run; the scene's counters give its median, its share of a 60 Hz frame and its ratio to the baseline.
#include "bench/support/FrameSamples.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/DemoScene.h"
#include "engine/render/Renderer.h"
#include "engine/window/Window.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using benchsupport::Median;

constexpr int FRAMES = 300;
constexpr int SHAPES = 300;
constexpr double FRAME_BUDGET_MS = 1000.0 / 60.0;

struct Run {
    double medianMs = 0.0;
    double submitMs = 0.0; // median CPU time of collection, sorting and submission
    engine::RenderStats stats;
};

// Draws `frames` frames of the demo scene with `shapes` shapes and returns the median frame time.
Run DrawFrames(benchmark::State* state, int shapes, int frames, bool headless) {
    Run run;
    std::unique_ptr<engine::Window> window;
    if (!headless) {
        window = benchsupport::OpenHiddenWindow(state);
        if (!window) return run;
    }
    {
        engine::Engine world(true);
        engine::Renderer& renderer = world.AddSystem(window ? engine::Renderer::CreateForWindow(*window)
                                                            : engine::Renderer::CreateNull());
        if (shapes > 0) {
            engine::DemoScene::Build(world.ActiveScene(), shapes);
        } else {
            engine::DemoScene::Build(world.ActiveScene(), 0);
            for (const char* name : {"Ground", "Water"})
                world.ActiveScene().Find(name)->SetActive(false);
        }
        // Warm-up: shader builds and first uploads are not part of a steady frame.
        world.RunFrames(5);
        std::vector<double> times, submits;
        times.reserve(static_cast<std::size_t>(frames));
        auto one = [&] {
            const auto start = std::chrono::steady_clock::now();
            world.Frame();
            renderer.Finish();
            times.push_back(benchsupport::MsSince(start));
            submits.push_back(renderer.Stats().submitSeconds * 1000.0);
        };
        benchsupport::RunFrames(state, frames, one);
        run.medianMs = Median(times);
        run.submitMs = Median(submits);
        run.stats = renderer.Stats();
    }
    return run;
}

const Run& Baseline() {
    static const Run baseline = DrawFrames(nullptr, 0, FRAMES, false);
    return baseline;
}

void Report(benchmark::State& state, const Run& run) {
    state.counters["median_ms"] = run.medianMs;
    state.counters["share_of_16.7ms"] = run.medianMs / FRAME_BUDGET_MS;
    state.counters["submit_ms"] = run.submitMs;
    state.counters["draw_calls"] = run.stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(run.stats.triangles);
    state.counters["state_changes"] = run.stats.stateChanges;
    state.counters["culled"] = run.stats.culled;
}

void BM_EmptyFrame(benchmark::State& state) {
    Report(state, DrawFrames(&state, 0, FRAMES, false));
}

void BM_SceneFrame(benchmark::State& state) {
    const Run run = DrawFrames(&state, SHAPES, FRAMES, false);
    Report(state, run);
    if (Baseline().medianMs > 0.0) state.counters["ratio_to_empty"] = run.medianMs / Baseline().medianMs;
}

// The same scene with the headless renderer: collection, sorting and statistics without any GL.
void BM_SceneSubmitHeadless(benchmark::State& state) {
    Report(state, DrawFrames(&state, SHAPES, FRAMES, true));
}

} // namespace

BENCHMARK(BM_EmptyFrame)->Iterations(FRAMES)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneFrame)->Iterations(FRAMES)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneSubmitHeadless)->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // The phone-sized frame needs no X server; an explicit SDL_VIDEODRIVER (x11 under Xvfb) still wins.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::Log::SetMinimumConsoleLevel(engine::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
