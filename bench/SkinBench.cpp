// Putting a boat skin on: BoatVisual::ApplyVisual (the new model built, the old one hidden and marked,
// the animator's draw) on the game scene of the busiest shipped level (main_24, the most obstacles), headless
// with the bot driving, against one whole frame of that same scene measured in the same run. Reports the
// time and the heap allocations of one skin change and of one frame, and their ratio; a skin change is a
// menu action, so the goal is that it costs well under a frame.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/boat/Boat.h"
#include "game/boat/BoatVisual.h"
#include "game/boat/BoatVisualData.h"
#include "game/campaign/LevelController.h"
#include "game/core/StaticHelper.h"
#include "game/customize/UnlockSystem.h"
#include "game/level/LevelLayout.h"
#include "game/startup/GameApp.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// Three tutorials come first, so main_24 is the 27th level.
constexpr int BUSIEST_LEVEL_INDEX = 26;

class BusiestLevel {
public:
    BusiestLevel() {
        engine::Log::SetConsoleEnabled(false);
        const std::filesystem::path save = std::filesystem::temp_directory_path() / "rs-skin-bench";
        std::filesystem::remove_all(save);
        std::filesystem::create_directories(save);
        std::ofstream(save / "prefs.json")
            << R"({"version": 1, "entries": {"LEVEL_DATA": "{\"levelIndex\":)" << BUSIEST_LEVEL_INDEX
            << R"(,\"offsetLevelIndex\":0,\"offsetVersion\":0}"}})";
        game::LaunchOptions options;
        options.headless = true;
        options.autoplay = true;
        options.sdkInitDelay = 0.0;
        options.seed = 7;
        options.saveDir = save.string();
        app = std::make_unique<game::GameApp>(options);
        if (!app->Start()) return;
        for (int i = 0; i < 2000 && !Ready(); ++i)
            app->Frame();
        // Into the river, with the bot driving.
        for (int i = 0; i < 240; ++i)
            app->Frame();
    }

    bool Ready() const {
        return game::StaticHelper::boat && game::StaticHelper::unlockSystem &&
               game::StaticHelper::levelController && game::StaticHelper::levelController->currentLevel;
    }
    void Frame() { app->Frame(); }
    std::string LevelName() const {
        return Ready() ? game::StaticHelper::levelController->currentLevel->Object().name : "none";
    }

private:
    std::unique_ptr<game::GameApp> app;
};

BusiestLevel& Scene() {
    static BusiestLevel scene;
    return scene;
}

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// One frame of the busiest level and one skin change, alternated, each timed and counted on its own.
void BM_ApplySkinAgainstAFrame(benchmark::State& state) {
    BusiestLevel& scene = Scene();
    if (!scene.Ready()) {
        state.SkipWithError("the game scene did not come up");
        return;
    }
    state.SetLabel(scene.LevelName());
    const std::vector<game::UnlockSystem::Item>& skins = game::StaticHelper::unlockSystem->pages.at(0).items;
    game::BoatVisual& visual = *game::StaticHelper::boat->boatVisual;
    double applyMs = 0.0, frameMs = 0.0;
    std::int64_t applyAllocs = 0, frameAllocs = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const game::BoatVisualData& skin = *skins[next++ % skins.size()];
        std::int64_t before = testsupport::AllocationCount();
        auto start = std::chrono::steady_clock::now();
        visual.ApplyVisual(skin);
        applyMs += Milliseconds(std::chrono::steady_clock::now() - start);
        applyAllocs += testsupport::AllocationCount() - before;

        state.PauseTiming();
        before = testsupport::AllocationCount();
        start = std::chrono::steady_clock::now();
        scene.Frame();
        frameMs += Milliseconds(std::chrono::steady_clock::now() - start);
        frameAllocs += testsupport::AllocationCount() - before;
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["apply_ms"] = applyMs / n;
    state.counters["frame_ms"] = frameMs / n;
    state.counters["apply_per_frame"] = frameMs > 0.0 ? applyMs / frameMs : 0.0;
    state.counters["apply_allocs"] = static_cast<double>(applyAllocs) / n;
    state.counters["frame_allocs"] = static_cast<double>(frameAllocs) / n;
}
BENCHMARK(BM_ApplySkinAgainstAFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);

} // namespace

BENCHMARK_MAIN();
