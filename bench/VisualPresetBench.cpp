// Applying a visual preset through the real game (GameApp, headless, the shipped data), on the level with the
// most scenery slots:
//   BM_ApplyPreset   VisualController::ApplyVisual, taking turns through the shipped presets: the shared
//                    materials recoloured, the sky set, every scenery slot replaced; time and heap
//                    allocations per application (the slots' first frame and the removal of the old ones
//                    follow in the next frame, which is not timed)
//   BM_BusyFrame     the baseline: one headless frame of the same level with the boat driving
// The summary prints the application against the frame, both measured in this run. The game applies a preset
// once per level load, behind the black of the level transition.
#include "bench/support/RecordedTimes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/TouchInput.h"
#include "game/boat/Boat.h"
#include "game/campaign/LevelController.h"
#include "game/core/StaticHelper.h"
#include "game/level/EnvironmentModule.h"
#include "game/level/LevelLayout.h"
#include "game/level/LevelSource.h"
#include "game/startup/GameApp.h"
#include "game/view/VisualController.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using SaveFolder = testsupport::TempDir;

int SlotCount(const game::LevelController& levels) {
    std::vector<game::EnvironmentModule*> slots;
    levels.currentLevel->Object().GetComponentsInChildren(slots, true);
    int live = 0;
    for (game::EnvironmentModule* slot : slots)
        live += slot->Object().IsDestroyed() ? 0 : 1;
    return live;
}

// The game started headless on the level of both lists with the most scenery slots.
struct BusiestLevel {
    explicit BusiestLevel(const SaveFolder& save) : app(Options(save)) {
        app.Start();
        for (int frame = 0; frame < 600 && !(game::StaticHelper::levelController &&
                                             game::StaticHelper::levelController->currentLevel);
             ++frame)
            app.Frame();
        game::LevelController& levels = *game::StaticHelper::levelController;
        const engine::Template* busiest = nullptr;
        for (const game::LevelList* list : {&levels.tutorialLevels, &levels.mainLevels})
            for (const engine::Template& level : list->levels) {
                if (!level.IsValid()) continue;
                levels.LoadLevel(level);
                app.Frame();
                if (const int count = SlotCount(levels); count > slots) {
                    slots = count;
                    busiest = &level;
                }
            }
        if (!busiest) return;
        levels.LoadLevel(*busiest);
        app.Frame();
        file = levels.currentLevel->Object().GetComponent<game::LevelSource>()->file;
    }
    static game::LaunchOptions Options(const SaveFolder& save) {
        game::LaunchOptions options;
        options.headless = true;
        options.saveDir = save.Path().string();
        options.seed = 1;
        return options;
    }
    game::GameApp app;
    int slots = 0;
    std::string file;
};

void BM_ApplyPreset(benchmark::State& state) {
    SaveFolder save;
    BusiestLevel game(save);
    game::VisualController* controller = game::StaticHelper::visualController;
    if (game.slots == 0 || !controller || controller->visuals.empty()) {
        state.SkipWithError("no level with scenery, or no presets");
        return;
    }
    std::int64_t allocations = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const game::VisualPreset& preset = controller->visuals[next++ % controller->visuals.size()];
        const std::int64_t before = testsupport::AllocationCount();
        controller->ApplyVisual(preset);
        allocations += testsupport::AllocationCount() - before;
        state.PauseTiming();
        // The next frame removes the replaced slots and lets the new ones pick their pieces.
        game.app.Frame();
        state.ResumeTiming();
    }
    state.counters["allocs_per_apply"] =
        static_cast<double>(allocations) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["slots"] = game.slots;
    state.counters["presets"] = static_cast<double>(controller->visuals.size());
    state.SetLabel(game.file);
}
BENCHMARK(BM_ApplyPreset)->Unit(benchmark::kMicrosecond);

void BM_BusyFrame(benchmark::State& state) {
    SaveFolder save;
    BusiestLevel game(save);
    auto* touch = game.app.GetEngine().GetSystem<engine::TouchInput>();
    touch->Press(0, {360.0f, 900.0f});
    game::Boat* boat = game::StaticHelper::boat;
    for (auto _ : state) {
        // Keeps the boat on the river, short of the finish line, so every frame is an ordinary driving frame.
        if (boat && boat->progressOnPath > 0.8f) boat->progressOnPath = 0.1f;
        game.app.Frame();
    }
    state.SetLabel(game.file);
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    return benchsupport::RunWithTimes(argc, argv, [](const benchsupport::RecordedTimes& times) {
        const double apply = times.Time("BM_ApplyPreset");
        const double frame = times.Time("BM_BusyFrame");
        if (apply > 0.0 && frame > 0.0)
            std::printf(
                "preset application %.1f us = %.2f frames of the busiest level (%.1f us each) = %.1f%% of "
                "a 16.7 ms frame\n",
                apply, apply / frame, frame, apply / 166.67);
    });
}
