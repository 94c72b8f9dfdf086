// Real levels on screen: the game scene in an offscreen window with the bot driving, as a player sees it,
// every pass drawn (3D, sky, UI) and each frame waited for with glFinish, so a frame costs what the GPU (here
// Mesa's software rasteriser) really spends on it. Runs the lightest tutorial, a typical main level and the
// busiest main level; for each it reports the median and 95th-percentile frame time, draw calls (median and
// maximum), culled draws, heap allocations per frame (the program's, and the GL driver's and other shared
// libraries' apart), and the same frames headless (logic and the headless renderer only) as the baseline
// measured in the same run. The boat is kept short of the finish so every frame is a driving frame. Last,
// the bot plays every level headless and the most draw calls of any frame are reported.
//   game_frame_bench [WxH] [--headless N] [--level FILE] [--menu]   (default 720x1280; taskset -c 0,1 for a
//   two-core phone)
// With --headless only the headless runs are made, N frames each, which is what a profiler wants; --level
// runs only the level whose file ends in FILE; --menu shows the main menu over each level instead of
// driving, the screen with the most UI on it.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "game/boat/Boat.h"
#include "game/campaign/LevelController.h"
#include "game/core/StaticHelper.h"
#include "game/level/LevelLayout.h"
#include "game/level/LevelSource.h"
#include "game/startup/GameApp.h"
#include "game/ui/UIDirector.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/StdoutCapture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Figures {
    bool ok = false;
    double median = 0.0, p95 = 0.0, worst = 0.0;
    int drawMedian = 0, drawMax = 0, culledMax = 0;
    long long trianglesMax = 0;
    double programAllocs = 0.0, outsideAllocs = 0.0, frees = 0.0;
};

double At(std::vector<double> v, double share) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(share * static_cast<double>(v.size())))];
}

// Loads the level whose file ends in `file` through the level controller, as the game's own flow would.
bool LoadLevel(game::GameApp& app, const std::string& file) {
    for (int frame = 0; frame < 900 && !(game::StaticHelper::levelController &&
                                         game::StaticHelper::levelController->currentLevel);
         ++frame)
        app.Frame();
    game::LevelController* levels = game::StaticHelper::levelController;
    if (!levels) return false;
    for (const game::LevelList* list : {&levels->tutorialLevels, &levels->mainLevels})
        for (const engine::Template& level : list->levels) {
            if (!level.IsValid()) continue;
            levels->LoadLevel(level);
            app.Frame();
            if (!levels->currentLevel) continue;
            const auto* source = levels->currentLevel->Object().GetComponent<game::LevelSource>();
            if (source && source->file.ends_with(file)) return true;
        }
    return false;
}

Figures Run(bool headless, const std::string& file, glm::ivec2 size, int warmup, int frames, bool menu) {
    game::LaunchOptions options;
    options.headless = headless;
    options.windowWidth = size.x;
    options.windowHeight = size.y;
    options.autoplay = !menu;
    options.sdkInitDelay = 0.0;
    options.seed = 7;
    options.saveDir =
        (std::filesystem::temp_directory_path() / (headless ? "rs-frame-bench-h" : "rs-frame-bench-w"))
            .string();
    std::filesystem::remove_all(options.saveDir);
    // A screenshot name switches the window's clock to the virtual one, so both runs see the same frames.
    options.screenshotFile = headless ? "" : (std::filesystem::path(options.saveDir) / "unused.png").string();
    testsupport::StdoutCapture quiet;
    game::GameApp app(options);
    Figures out;
    if (!app.Start() || !LoadLevel(app, file)) return out;
    if (menu) {
        game::UIDirector* director = game::StaticHelper::uiDirector;
        if (!director || !director->mainMenuPanel) return out;
        director->mainMenuPanel.enter(*director, false);
    }
    auto* renderer = app.GetEngine().GetSystem<engine::Renderer>();
    auto frame = [&] {
        // Short of the finish line, so the bot keeps driving this level.
        if (game::Boat* boat = game::StaticHelper::boat; boat && boat->progressOnPath > 0.8f)
            boat->progressOnPath = 0.1f;
        app.Frame();
        if (renderer) renderer->Finish();
    };
    for (int i = 0; i < warmup; ++i)
        frame();
    // Room for every sample first, so the counts below are the frames' own.
    std::vector<double> times, draws;
    times.reserve(static_cast<std::size_t>(frames));
    draws.reserve(static_cast<std::size_t>(frames));
    const testsupport::AllocationTally before = testsupport::Allocations();
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (renderer) {
            draws.push_back(renderer->Stats().drawCalls);
            out.drawMax = std::max(out.drawMax, renderer->Stats().drawCalls);
            out.culledMax = std::max(out.culledMax, renderer->Stats().culled);
            out.trianglesMax = std::max(out.trianglesMax, renderer->Stats().triangles);
        }
    }
    const testsupport::AllocationTally spent = testsupport::Allocations() - before;
    out.ok = true;
    out.median = At(times, 0.5);
    out.p95 = At(times, 0.95);
    out.worst = At(times, 1.0);
    out.drawMedian = draws.empty() ? 0 : static_cast<int>(At(draws, 0.5));
    out.programAllocs = static_cast<double>(spent.program) / frames;
    out.outsideAllocs = static_cast<double>(spent.outside) / frames;
    out.frees = static_cast<double>(spent.frees) / frames;
    return out;
}

void Print(const char* what, const Figures& f) {
    std::printf(
        "  %-9s median %7.4f ms  p95 %7.4f ms  worst %7.3f ms  draws %d (max %d, culled max %d)  "
        "triangles max %lld  allocs/frame %.1f program + %.1f driver and libraries, frees/frame %.1f\n",
        what, f.median, f.p95, f.worst, f.drawMedian, f.drawMax, f.culledMax, f.trianglesMax, f.programAllocs,
        f.outsideAllocs, f.frees);
}

// The bot through every level of both lists headless (the headless renderer counts draws as the GL one
// does): the most draw calls of any frame, and the level it came on.
void AllLevelsPeak() {
    game::LaunchOptions options;
    options.headless = true;
    options.autoplay = true;
    options.sdkInitDelay = 0.0;
    options.seed = 7;
    options.saveDir = (std::filesystem::temp_directory_path() / "rs-frame-bench-all").string();
    std::filesystem::remove_all(options.saveDir);
    testsupport::StdoutCapture quiet;
    game::GameApp app(options);
    if (!app.Start()) return;
    auto* renderer = app.GetEngine().GetSystem<engine::Renderer>();
    game::LevelController* levels = nullptr;
    int peak = 0, levelCount = 0;
    long long frames = 0;
    std::string peakLevel, current;
    for (; frames < 60LL * 60 * 60 && !app.GetEngine().QuitRequested(); ++frames) {
        app.Frame();
        if (!levels) levels = game::StaticHelper::levelController;
        if (levels && levels->currentLevel) {
            const auto* source = levels->currentLevel->Object().GetComponent<game::LevelSource>();
            if (source && source->file != current) {
                current = source->file;
                ++levelCount;
                if (levelCount >
                    static_cast<int>(levels->tutorialLevels.levels.size() + levels->mainLevels.levels.size()))
                    break;
            }
        }
        if (renderer && renderer->Stats().drawCalls > peak) {
            peak = renderer->Stats().drawCalls;
            peakLevel = current;
        }
    }
    std::printf(
        "every level, bot driving (%d levels seen, %lld frames): at most %d draw calls per frame (on %s)\n",
        levelCount, frames, peak, peakLevel.c_str());
}

} // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    glm::ivec2 size{720, 1280};
    int headlessFrames = 0;
    std::string onlyLevel;
    bool menu = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--headless" && i + 1 < argc) {
            headlessFrames = std::atoi(argv[++i]);
            if (headlessFrames > 0) continue;
        } else if (arg == "--level" && i + 1 < argc) {
            onlyLevel = argv[++i];
            continue;
        } else if (arg == "--menu") {
            menu = true;
            continue;
        } else if (std::sscanf(argv[i], "%dx%d", &size.x, &size.y) == 2) {
            continue;
        }
        std::fprintf(stderr, "usage: %s [WxH] [--headless FRAMES] [--level FILE] [--menu]\n", argv[0]);
        return EXIT_FAILURE;
    }
    // The lightest level, a typical one and the busiest one (the longest river with the most trash).
    std::vector<std::string> levels = {"tutorial_01.json", "main_10.json", "main_24.json"};
    if (!onlyLevel.empty()) levels = {onlyLevel};
    const int warmup = 300, frames = 300;
    constexpr double FRAME_MS = 1000.0 / 60.0;
    bool ok = true;
    if (headlessFrames > 0) {
        double shortest = 0.0;
        for (const std::string& level : levels) {
            const Figures logic = Run(true, level, size, warmup, headlessFrames, menu);
            ok = ok && logic.ok;
            if (shortest <= 0.0) shortest = logic.median;
            std::printf("%s\n", level.c_str());
            Print("headless", logic);
            if (shortest > 0.0)
                std::printf("  %.2fx the first level's headless frame\n", logic.median / shortest);
        }
        return ok ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    std::printf("%dx%d, %d frames after %d, each drawn to the end (glFinish)%s\n", size.x, size.y, frames,
                warmup, menu ? ", the main menu up" : "");
    for (const std::string& level : levels) {
        const Figures logic = Run(true, level, size, warmup, frames, menu);
        const Figures screen = Run(false, level, size, warmup, frames, menu);
        ok = ok && logic.ok && screen.ok;
        std::printf("%s\n", level.c_str());
        Print("headless", logic);
        Print("on screen", screen);
        if (logic.median > 0.0)
            std::printf("  on screen: %.0f %% of a 60 Hz frame (median), %.1fx the headless frame\n",
                        100.0 * screen.median / FRAME_MS, screen.median / logic.median);
    }
    if (onlyLevel.empty() && !menu) AllLevelsPeak();
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
