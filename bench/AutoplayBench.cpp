// How fast the bot plays and how fast the winnability search proves levels, headless on one core:
//   BM_IdleGameFrame        the baseline: one headless frame of the real game scene with the boat standing
//   BM_AutoplayShipped      the real game (GameApp --headless --autoplay) through every shipped level of both
//                           lists once: simulated seconds per wall second, and the cost of a simulated frame
//   BM_TrialPlayback        the last shipped main river with a course of moving obstacles added in code,
//   played
//                           back from a schedule in the search's own scene (no forecast)
//   BM_TrialForecast        the same level with the bot forecasting every obstacle itself
//   BM_SearchShipped        WinSearch over every shipped level, as levelcheck runs it (without trash)
//   BM_SearchCourse         WinSearch of the obstacle course, without trash
// The summary prints autoplay speed against real time (1.0) and a simulated frame against the idle frame,
// the forecast's cost against playback, and the search's time per level, all measured in this run.
#include "bench/support/RecordedTimes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/boat/BoatTuning.h"
#include "game/campaign/LevelController.h"
#include "game/core/DataFolder.h"
#include "game/core/StaticHelper.h"
#include "game/devtools/LevelTrial.h"
#include "game/devtools/WinSearch.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelLayout.h"
#include "game/level/LevelListFile.h"
#include "game/level/ObstacleKinds.h"
#include "game/level/ObstacleRegistry.h"
#include "game/level/TrashSettings.h"
#include "game/path/BezierSpline.h"
#include "game/scenes/GameScene.h"
#include "game/startup/GameApp.h"
#include "tests/support/StdoutCapture.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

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

// Every shipped level, tutorials first, as templates with their files.
std::vector<std::pair<std::string, engine::Template>> ShippedLevels() {
    const std::filesystem::path data = game::DataFolder::Resolve();
    std::vector<std::pair<std::string, engine::Template>> levels;
    for (const char* list : {game::GameScene::TUTORIAL_LIST_FILE, game::GameScene::MAIN_LIST_FILE}) {
        std::vector<std::string> files;
        const game::LevelList loaded = game::LevelListFile::Load(data, list, &files);
        for (std::size_t i = 0; i < loaded.levels.size() && i < files.size(); ++i)
            if (loaded.levels[i].IsValid()) levels.emplace_back(files[i], loaded.levels[i]);
    }
    return levels;
}

game::WinSearch::Settings ShippedSettings() {
    const std::filesystem::path data = game::DataFolder::Resolve();
    game::WinSearch::Settings settings;
    settings.trial.tuning = game::BoatTuning::Load(data / game::GameScene::BOAT_TUNING_FILE, "boat");
    const game::TrashSettings trash = game::TrashSettings::Load(data / game::GameScene::TRASH_FILE, "trash");
    settings.trial.trashPrefabs = trash.MakeTemplates();
    settings.trial.trashDensity = trash.trashDensity;
    return settings;
}

// The last shipped main river with an obstacle every 14 units from 20 units on: booms and crossed arms
// beside the line, pulsing balls, gates across it, rocks beside it.
engine::Template ObstacleCourseLevel() {
    // The last main level stands for the long rivers.
    const engine::Template river = ShippedLevels().back().second;
    auto registry = std::make_shared<game::ObstacleRegistry>(game::ObstacleRegistry::WithDefaultKinds());
    return engine::Template("ObstacleCourse", [river, registry](engine::SceneObject& root) {
        river.BuildOn(root);
        auto* layout = root.GetComponent<game::LevelLayout>();
        if (!layout || !layout->path) return;
        layout->path->CalculateArcLenghts(5 * layout->path->ControlPointCount());
        const float length = layout->path->GetAccurateDistance();
        engine::SceneObject& holder = root.CreateChild("Obstacles");
        const char* kinds[] = {game::ObstacleKinds::ROTATING_BAR, game::ObstacleKinds::SPIKY_BALL,
                               game::ObstacleKinds::GATE, game::ObstacleKinds::ROCK,
                               game::ObstacleKinds::DOUBLE_ARM};
        const float offsets[] = {1.2f, 1.0f, 0.0f, 1.7f, 1.6f};
        int i = 0;
        for (float at = 20.0f; at < length - 12.0f; at += 14.0f, ++i) {
            game::ObstacleParams params;
            params.type = kinds[i % 5];
            params.offset = offsets[i % 5] * (i % 2 ? -1.0f : 1.0f);
            params.delay = 0.3f * static_cast<float>(i % 4);
            if (engine::SceneObject* obstacle = registry->Create(params, holder))
                game::ObstacleRegistry::PlaceOnRiver(obstacle->transform, *layout->path, at / length, params);
        }
    });
}

void BM_IdleGameFrame(benchmark::State& state) {
    SaveFolder save;
    game::GameApp app(Options(save));
    app.Start();
    for (int frame = 0; frame < 600 && !(game::StaticHelper::levelController &&
                                         game::StaticHelper::levelController->currentLevel);
         ++frame)
        app.Frame();
    for (auto _ : state)
        app.Frame();
}
BENCHMARK(BM_IdleGameFrame)->Unit(benchmark::kMicrosecond);

void BM_AutoplayShipped(benchmark::State& state) {
    QuietStdout quiet;
    const int levels = static_cast<int>(ShippedLevels().size());
    double simulated = 0.0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        SaveFolder save;
        game::LaunchOptions options = Options(save);
        options.autoplay = true;
        options.levels = levels;
        game::GameApp app(options);
        app.Start();
        app.Run();
        frames += app.GetEngine().GetClock().FrameCount();
        simulated += static_cast<double>(app.GetEngine().GetClock().FrameCount()) / 60.0;
    }
    state.counters["levels"] = levels;
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["sim_frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AutoplayShipped)->Unit(benchmark::kMillisecond)->UseRealTime();

void Trial(benchmark::State& state, bool forecast) {
    const engine::Template level = ObstacleCourseLevel();
    const game::WinSearch::Settings settings = ShippedSettings();
    const game::LevelTrial::Outcome planned = game::LevelTrial::Run(level, settings.trial, {});
    std::vector<int> schedule;
    for (const auto& record : planned.records)
        schedule.push_back(std::max(0, record.wait));
    double simulated = 0.0;
    bool finished = true;
    for (auto _ : state) {
        const game::LevelTrial::Outcome outcome =
            game::LevelTrial::Run(level, settings.trial, forecast ? std::vector<int>{} : schedule);
        finished = finished && outcome.finished;
        simulated += static_cast<double>(outcome.frames) / 60.0;
    }
    if (!finished) state.SkipWithError("the bot did not finish the obstacle course");
    state.counters["obstacles"] = static_cast<double>(planned.hazards.size());
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}

void BM_TrialPlayback(benchmark::State& state) {
    Trial(state, false);
}
BENCHMARK(BM_TrialPlayback)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TrialForecast(benchmark::State& state) {
    Trial(state, true);
}
BENCHMARK(BM_TrialForecast)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchShipped(benchmark::State& state) {
    const auto levels = ShippedLevels();
    // As levelcheck runs it: without the trash, which never decides a run.
    game::WinSearch::Settings settings = ShippedSettings();
    settings.trial.trashPrefabs.clear();
    int won = 0;
    for (auto _ : state) {
        won = 0;
        for (const auto& [file, level] : levels)
            won += game::WinSearch::Run(level, settings).won ? 1 : 0;
    }
    state.counters["levels"] = static_cast<double>(levels.size());
    state.counters["won"] = won;
}
BENCHMARK(BM_SearchShipped)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchCourse(benchmark::State& state) {
    const engine::Template level = ObstacleCourseLevel();
    game::WinSearch::Settings settings = ShippedSettings();
    settings.trial.trashPrefabs.clear();
    game::WinSearch::Report report;
    for (auto _ : state)
        report = game::WinSearch::Run(level, settings);
    if (!report.won) state.SkipWithError("the obstacle course was not proved winnable");
    state.counters["obstacles"] = report.obstacles;
    state.counters["tries"] = report.trials;
    state.counters["tightest_window_s"] =
        report.Tightest() >= 0 ? report.groups[static_cast<std::size_t>(report.Tightest())].WindowSeconds()
                               : 0.0;
}
BENCHMARK(BM_SearchCourse)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    return benchsupport::RunWithTimes(argc, argv, [](const benchsupport::RecordedTimes& times) {
        const double idle = times.Time("BM_IdleGameFrame");                 // microseconds
        const double autoplay = times.Time("BM_AutoplayShipped/real_time"); // milliseconds per run
        const double playback = times.Time("BM_TrialPlayback/real_time");   // milliseconds
        const double forecast = times.Time("BM_TrialForecast/real_time");   // milliseconds
        const double search = times.Time("BM_SearchShipped/real_time");     // milliseconds
        const double course = times.Time("BM_SearchCourse/real_time");      // milliseconds
        const auto shipped = static_cast<double>(ShippedLevels().size());
        if (autoplay > 0.0 && idle > 0.0) {
            // The run's simulated length is the same every time: measure it once more for the ratio.
            QuietStdout quiet;
            SaveFolder save;
            game::LaunchOptions options = Options(save);
            options.autoplay = true;
            options.levels = static_cast<int>(shipped);
            game::GameApp app(options);
            app.Start();
            app.Run();
            const double frames = static_cast<double>(app.GetEngine().GetClock().FrameCount());
            const double perFrame = autoplay * 1000.0 / frames;
            std::printf(
                "autoplay of %.0f shipped levels: %.0f simulated s in %.0f ms = %.0f x real time (goal 50); "
                "%.1f us a simulated frame = %.2f idle game frames (%.1f us)\n",
                shipped, frames / 60.0, autoplay, frames / 60.0 / (autoplay / 1000.0), perFrame,
                perFrame / idle, idle);
        }
        if (playback > 0.0 && forecast > 0.0)
            std::printf(
                "obstacle course: forecasting every obstacle takes %.2f x the time of playing back its "
                "schedule (%.1f ms against %.1f ms)\n",
                forecast / playback, forecast, playback);
        if (course > 0.0 && forecast > 0.0)
            std::printf("winnability search of the obstacle course: %.0f ms = %.1f forecast runs of it\n",
                        course, course / forecast);
        if (search > 0.0 && shipped > 0.0)
            std::printf("winnability search of the %.0f shipped levels: %.0f ms, %.1f ms a level\n", shipped,
                        search, search / shipped);
    });
}
