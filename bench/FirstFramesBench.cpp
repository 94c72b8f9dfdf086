// Hitches of a first start in a real window: the game from a fresh save folder, the bot playing with
// --autoplay --autoplay-shop, every frame waited for with glFinish so a frame costs what the GPU (here Mesa's
// software rasteriser, which compiles a shader variant on the first draw in each new state) really spends.
// Reports the loading bar's frames after the first, then the first 120 frames of the first level and the
// first 60 frames of every screen that opens later (win screen, main menu, customize...), each with its
// median, its worst frame and the frames over 33 ms; the loading bar's steady frames are the baseline
// measured in the same run. Needs an X server (run it under xvfb-run) and, for a phone's two cores, taskset:
//   xvfb-run -a -s '-screen 0 1080x2400x24' taskset -c 0,1 first_frames_bench [WxH] [--levels N]
// (default 1080x2400, 2 levels). Exits 1 when the game did not start.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "game/core/StaticHelper.h"
#include "game/startup/GameApp.h"
#include "game/ui/ObrikAdOverlay.h"
#include "game/ui/UIDirector.h"
#include "game/ui/UIPanel.h"
#include "tests/support/StdoutCapture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double HITCH_MS = 33.0;
constexpr int LEVEL_FRAMES = 120;
constexpr int SCREEN_FRAMES = 60;

struct Stretch {
    std::string name;
    std::vector<double> times; // ms
    std::vector<long long> frames;
};

// The panels showing now, as one name ("GameWin+CoinHeader"...), with the simulated ad over them when it is
// up, or "" before the director is up.
std::string Screens(const engine::Engine& engine) {
    game::UIDirector* director = game::StaticHelper::uiDirector;
    if (!director) return "";
    std::string names;
    for (game::UIPanel* panel : director->panels)
        if (panel && panel->IsVisible()) names += (names.empty() ? "" : "+") + panel->Object().name;
    if (const auto* ad = engine.FindFirst<game::ObrikAdOverlay>(); ad && ad->IsShowing())
        names += " under the simulated ad";
    return names;
}

void Print(const Stretch& s, double baseline) {
    if (s.times.empty()) return;
    std::vector<double> sorted = s.times;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    const double worst = sorted.back();
    std::string over;
    int hitches = 0;
    for (std::size_t i = 0; i < s.times.size(); ++i)
        if (s.times[i] > HITCH_MS) {
            ++hitches;
            if (hitches <= 8)
                over +=
                    " " + std::to_string(s.frames[i]) + ":" + std::to_string(static_cast<int>(s.times[i]));
        }
    std::printf("  %-44s %4zu frames  median %6.1f ms  worst %6.1f ms (%.1fx the loading bar's median)  over "
                "%.0f ms: %d%s\n",
                s.name.c_str(), s.times.size(), median, worst, baseline > 0.0 ? worst / baseline : 0.0,
                HITCH_MS, hitches,
                hitches ? (" (frame:ms" + over + (hitches > 8 ? " ..." : "") + ")").c_str() : "");
}

} // namespace

int main(int argc, char** argv) {
    int width = 1080, height = 2400, levels = 2;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--levels" && i + 1 < argc) {
            levels = std::atoi(argv[++i]);
            continue;
        }
        if (std::sscanf(argv[i], "%dx%d", &width, &height) == 2) continue;
        std::fprintf(stderr, "usage: %s [WxH] [--levels N]\n", argv[0]);
        return EXIT_FAILURE;
    }
    engine::Log::SetConsoleEnabled(false);
    game::LaunchOptions options;
    options.windowWidth = width;
    options.windowHeight = height;
    options.autoplay = true;
    options.autoplayShop = true;
    options.levels = levels;
    options.seed = 3;
    options.saveDir = (std::filesystem::temp_directory_path() / "rs-first-frames-bench").string();
    std::filesystem::remove_all(options.saveDir);
    // A screenshot name puts the window on the virtual clock: every frame is 1/60 s of game time however
    // long it took, so the run steps through the same frames on any machine.
    options.screenshotFile = (std::filesystem::path(options.saveDir) / "unused.png").string();
    testsupport::StdoutCapture quiet;
    game::GameApp app(options);
    if (!app.Start()) {
        std::fprintf(stderr,
                     "first_frames_bench: the game did not start (no X server? run under xvfb-run)\n");
        return EXIT_FAILURE;
    }
    auto* renderer = app.GetEngine().GetSystem<engine::Renderer>();
    if (!renderer || renderer->IsNull()) {
        std::fprintf(stderr, "first_frames_bench: no window\n");
        return EXIT_FAILURE;
    }

    Stretch loading{"loading bar (after its first frame)", {}, {}};
    double firstFrame = 0.0;
    std::vector<Stretch> stretches;
    std::map<std::string, int> seen; // how often a screen has opened
    std::string screens;
    int left = 0; // frames still to record in the last stretch
    for (long long frame = 1; frame < 60LL * 60 * 10 && !app.GetEngine().QuitRequested(); ++frame) {
        const auto start = std::chrono::steady_clock::now();
        app.Frame();
        renderer->Finish();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const bool inGame = app.GetEngine().ActiveScene().Name() == "GameScene";
        if (frame == 1) {
            firstFrame = ms;
            continue;
        }
        if (!inGame) {
            loading.times.push_back(ms);
            loading.frames.push_back(frame);
            continue;
        }
        if (stretches.empty()) {
            // The game scene's first frames, from the one that builds it.
            stretches.push_back({"first level (from the scene's build)", {}, {}});
            left = LEVEL_FRAMES;
        }
        const std::string now = Screens(app.GetEngine());
        if (now != screens) {
            screens = now;
            // Each screen the first time it opens, once the first level's frames are recorded.
            if (++seen[now] == 1 && left == 0) {
                stretches.push_back({"first " + now, {}, {}});
                left = SCREEN_FRAMES;
            }
        }
        if (left > 0) {
            stretches.back().times.push_back(ms);
            stretches.back().frames.push_back(frame);
            --left;
        }
    }
    std::vector<double> sorted = loading.times;
    std::sort(sorted.begin(), sorted.end());
    const double baseline = sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
    std::printf("first frames at %dx%d, glFinish after each (first frame of the loading scene: %.1f ms)\n",
                width, height, firstFrame);
    Print(loading, baseline);
    for (const Stretch& s : stretches)
        Print(s, baseline);
    return EXIT_SUCCESS;
}
