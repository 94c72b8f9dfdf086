// What the frame benchmarks share: a hidden window without vsync (none for a headless run), the loop that
// runs one frame per benchmark iteration (or a fixed count when called outside the benchmark runner, for a
// baseline), and the median of per-frame samples.
#pragma once

#include "engine/window/Window.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

namespace benchsupport {

// Null after marking the benchmark skipped when this machine has no GL context.
inline std::unique_ptr<engine::Window> OpenHiddenWindow(benchmark::State* state) {
    engine::WindowSettings settings;
    settings.vsync = false;
    settings.hidden = true;
    auto window = engine::Window::Create(settings);
    if (!window && state) state->SkipWithError("no GL context");
    return window;
}

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// `frame` once per iteration of `state`, or `count` times without one.
template <typename Frame> void RunFrames(benchmark::State* state, int count, Frame&& frame) {
    if (state) {
        for (auto _ : *state)
            frame();
    } else {
        for (int i = 0; i < count; ++i)
            frame();
    }
}

} // namespace benchsupport
