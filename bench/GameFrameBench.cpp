// A busy real level on screen: the game scene in a 720x1280 offscreen window with the bot driving, as a
// player sees it. Reports the median and 95th-percentile frame time as shares of a 60 Hz frame, draw calls,
// triangles and the renderer's submission time, and the same frames headless (logic only) as the baseline, so
// render cost is read against logic cost in one run. Frames are stepped back to back; nothing waits for
// vsync.
#include "engine/render/Renderer.h"
#include "game/startup/GameApp.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

struct Figures {
    double median = 0.0, p95 = 0.0, submit = 0.0;
    int drawCalls = 0;
    long long triangles = 0;
};

Figures Run(bool headless, int warmup, int frames) {
    game::LaunchOptions options;
    options.headless = headless;
    options.autoplay = true;
    options.sdkInitDelay = 0.0;
    options.seed = 7;
    options.saveDir =
        (std::filesystem::temp_directory_path() / (headless ? "rs-bench-h" : "rs-bench-w")).string();
    std::filesystem::remove_all(options.saveDir);
    // A screenshot name switches the window's clock to the virtual one, so both runs see the same frames.
    options.screenshotFile = headless ? "" : (std::filesystem::path(options.saveDir) / "unused.png").string();
    game::GameApp app(options);
    Figures out;
    if (!app.Start()) return out;
    for (int i = 0; i < warmup; ++i)
        app.Frame();
    std::vector<double> times;
    double submit = 0.0;
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        app.Frame();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (auto* renderer = app.GetEngine().GetSystem<engine::Renderer>()) {
            submit += renderer->Stats().submitSeconds * 1000.0;
            out.drawCalls = std::max(out.drawCalls, renderer->Stats().drawCalls);
            out.triangles = std::max<long long>(out.triangles, renderer->Stats().triangles);
        }
    }
    std::sort(times.begin(), times.end());
    out.median = times[times.size() / 2];
    out.p95 = times[times.size() * 95 / 100];
    out.submit = submit / frames;
    return out;
}

} // namespace

int main() {
    // About six seconds into the first level the boat is mid-river with the finish ahead: the busiest view.
    const int warmup = 400, frames = 300;
    const Figures logic = Run(true, warmup, frames);
    const Figures screen = Run(false, warmup, frames);
    constexpr double FRAME_MS = 1000.0 / 60.0;
    std::printf("logic only (headless): median %.2f ms, p95 %.2f ms\n", logic.median, logic.p95);
    std::printf("on screen: median %.2f ms (%.0f %% of a frame), p95 %.2f ms (%.0f %%), %d draw calls (max), "
                "%lld triangles (max), submission %.2f ms\n",
                screen.median, 100.0 * screen.median / FRAME_MS, screen.p95, 100.0 * screen.p95 / FRAME_MS,
                screen.drawCalls, screen.triangles, screen.submit);
    if (logic.median > 0.0) std::printf("render / logic: %.1fx\n", screen.median / logic.median);
    return screen.median > 0.0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
