// Level loading and headless play through the real game (GameApp, headless, the shipped data):
//   BM_LevelLoad       LoadLevel of the longest shipped level and the frame after it, which the load costs
//                      too: unload, build from its template, Setup (arc lengths, markers, trash along both
//                      paths), boat spawn, then the old level's teardown and the new one's first frame; time
//                      and heap allocations (the whole malloc family) per load
//   BM_GameFrame       the baseline: one headless frame of the game scene with the boat driving
//   BM_AutoplaySpeed   whole autoplay runs of three levels from start-up: simulated seconds per wall second
// The summary prints the load against the frame, both measured in this run.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/TouchInput.h"
#include "game/boat/Boat.h"
#include "game/campaign/LevelController.h"
#include "game/core/StaticHelper.h"
#include "game/level/LevelLayout.h"
#include "game/level/LevelSource.h"
#include "game/startup/GameApp.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/StdoutCapture.h"
#include "tests/support/TempDir.h"

#include "bench/support/RecordedTimes.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>

namespace {

// Standard output swallowed while the bot writes its lines, and a fresh save folder for one game.
using QuietStdout = testsupport::StdoutCapture;
using SaveFolder = testsupport::TempDir;

game::LaunchOptions Options(const SaveFolder& save) {
    game::LaunchOptions options;
    options.headless = true;
    options.saveDir = save.Path().string();
    options.seed = 1;
    return options;
}

// The game started headless and run until the game scene has loaded its first level.
struct RunningGame {
    explicit RunningGame(game::LaunchOptions options) : app(std::move(options)) {
        app.Start();
        for (int frame = 0; frame < 600 && !(game::StaticHelper::levelController &&
                                             game::StaticHelper::levelController->currentLevel);
             ++frame)
            app.Frame();
    }
    game::LevelController& Levels() const { return *game::StaticHelper::levelController; }
    game::GameApp app;
};

// The template of the longest level of both lists, by its measured river.
const engine::Template* Longest(RunningGame& game, float& length, std::string& file) {
    game::LevelController& levels = game.Levels();
    const engine::Template* longest = nullptr;
    length = 0.0f;
    for (const game::LevelList* list : {&levels.tutorialLevels, &levels.mainLevels})
        for (const engine::Template& level : list->levels) {
            if (!level.IsValid()) continue;
            levels.LoadLevel(level);
            game.app.Frame();
            if (levels.currentLevel && levels.currentLevel->length > length) {
                length = levels.currentLevel->length;
                longest = &level;
                file = levels.currentLevel->Object().GetComponent<game::LevelSource>()->file;
            }
        }
    return longest;
}

void BM_LevelLoad(benchmark::State& state) {
    SaveFolder save;
    RunningGame game(Options(save));
    float length = 0.0f;
    std::string file;
    const engine::Template* longest = Longest(game, length, file);
    if (!longest) {
        state.SkipWithError("no level loaded");
        return;
    }
    std::int64_t allocations = 0;
    int trash = 0;
    for (auto _ : state) {
        const std::int64_t before = testsupport::AllocationCount();
        game.Levels().LoadLevel(*longest);
        // The frame that follows is part of the load: it tears down the level that was replaced and runs the
        // new level's first-frame set-up, the costliest frame a load brings.
        game.app.Frame();
        allocations += testsupport::AllocationCount() - before;
        state.PauseTiming();
        trash = static_cast<int>(game.Levels().currentLevel->trashParent->Object().Children().size());
        state.ResumeTiming();
    }
    state.counters["allocs_per_load"] =
        static_cast<double>(allocations) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["river_units"] = length;
    state.counters["trash_items"] = trash;
    state.SetLabel(file);
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMicrosecond);

void BM_GameFrame(benchmark::State& state) {
    SaveFolder save;
    RunningGame game(Options(save));
    auto* touch = game.app.GetEngine().GetSystem<engine::TouchInput>();
    touch->Press(0, {360.0f, 900.0f});
    game::Boat* boat = game::StaticHelper::boat;
    const std::int64_t before = testsupport::AllocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        // Keeps the boat on the river, short of the finish line, so every frame is an ordinary driving frame.
        if (boat->progressOnPath > 0.8f) boat->progressOnPath = 0.1f;
        game.app.Frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(testsupport::AllocationCount() - before) /
                                         static_cast<double>(std::max<std::int64_t>(1, frames));
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

void BM_AutoplaySpeed(benchmark::State& state) {
    QuietStdout quiet;
    double simulated = 0.0;
    for (auto _ : state) {
        SaveFolder save;
        game::LaunchOptions options = Options(save);
        options.autoplay = true;
        options.levels = static_cast<int>(state.range(0));
        game::GameApp app(options);
        app.Start();
        app.Run();
        simulated += static_cast<double>(app.GetEngine().GetClock().FrameCount()) / 60.0;
    }
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["sim_s_per_run"] =
        simulated / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_AutoplaySpeed)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    return benchsupport::RunWithTimes(argc, argv, [](const benchsupport::RecordedTimes& times) {
        const double load = times.Time("BM_LevelLoad");
        const double frame = times.Time("BM_GameFrame");
        if (load > 0.0 && frame > 0.0)
            std::printf(
                "longest level load %.1f us = %.1f game frames (%.1f us each) = %.1f%% of a 16.7 ms frame\n",
                load, load / frame, frame, load / 166.67);
    });
}
