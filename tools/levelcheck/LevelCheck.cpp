// levelcheck: loads every level of the tutorial and main lists through the game's own loader and level
// controller in a headless engine, sets each one up as the game does (arc lengths, markers, trash) and checks
// it: the file loads, the markers exist, the river is long enough that the spawn point (4 units in) comes
// before the finish line (6 units before the end), the finish circle is a closed path, trash was placed, and
// no bend is tighter than the river can take. Then it proves each sound level winnable through the real boat,
// input and physics code (WinSearch): a schedule of waits at the obstacles that reaches the completed finish
// lap without a crash, the level's obstacle count, its tightest timing window (with the generator's own
// figure beside it) and the time to the finish.
// A level that cannot be won names the obstacle where every timing crashed. One line per level and one per
// search; the exit code is 1 when any level is broken or cannot be won.
//
//     levelcheck [--with-trash] [--details] [DATA_DIR]     (default: the game's data folder)
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Prefs.h"
#include "engine/tween/TweenManager.h"
#include "game/boat/BoatTuning.h"
#include "game/campaign/LevelController.h"
#include "game/core/DataFolder.h"
#include "game/core/StaticHelper.h"
#include "game/devtools/WinSearch.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelLayout.h"
#include "game/level/LevelListFile.h"
#include "game/level/RiverMeshes.h"
#include "game/level/TrashSettings.h"
#include "game/path/BezierSpline.h"
#include "game/scenes/GameScene.h"
#include "game/services/PersistentData.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fmt/format.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// A bend folds the widest river layer once its radius falls below the layer's half-width; anything under
// one and a half times that looks pinched.
constexpr float BEND_MARGIN = 1.5f;
// Spacing of the samples the bend radius is measured over, world units.
constexpr float BEND_SAMPLE = 2.0f;

// The level's own layers when it names them, else the defaults.
float WidestLayer(const game::LevelLayout& layout) {
    float widest = 0.0f;
    const std::vector<game::RiverLayer> layers =
        layout.riverLayers.empty() ? game::RiverMeshes::DefaultLayers() : layout.riverLayers;
    for (const game::RiverLayer& layer : layers)
        widest = std::max(widest, layer.radius);
    return widest;
}

// The smallest radius of the circles through three samples BEND_SAMPLE apart along the river.
float TightestBend(const game::BezierSpline& river) {
    const float length = river.GetAccurateDistance();
    float tightest = INFINITY;
    for (float at = BEND_SAMPLE; at + BEND_SAMPLE <= length; at += BEND_SAMPLE * 0.5f) {
        const glm::vec3 a = river.GetAccuratePoint((at - BEND_SAMPLE) / length);
        const glm::vec3 b = river.GetAccuratePoint(at / length);
        const glm::vec3 c = river.GetAccuratePoint((at + BEND_SAMPLE) / length);
        const float doubleArea = glm::length(glm::cross(b - a, c - a));
        if (doubleArea < 1e-5f) continue;
        const float radius =
            glm::distance(a, b) * glm::distance(b, c) * glm::distance(c, a) / (2.0f * doubleArea);
        tightest = std::min(tightest, radius);
    }
    return tightest;
}

int CountLive(const engine::SceneObject& parent) {
    int count = 0;
    for (const engine::SceneObject* child : parent.Children())
        if (!child->IsDestroyed()) ++count;
    return count;
}

// The generator's own figure for the level's tightest window (its timing model of each crossing obstacle,
// from a standstill at the nearest always-safe place), to read beside the search's; empty for a hand-made
// level or one without crossing obstacles.
std::string ModelWindow(const std::filesystem::path& file) {
    const std::optional<game::LevelFile> level = game::LevelFile::Load(file, file.filename().string());
    if (!level) return "";
    const auto found = level->generator.find("tightestWindow");
    if (found == level->generator.end() || !found->is_number() || found->get<double>() <= 0.0) return "";
    return fmt::format("; the generator's model gives {:.2f} s", found->get<double>());
}

struct Checker {
    game::LevelController* controller = nullptr;
    int broken = 0;
    // The sound levels, for the winnability search once the checking engine is gone.
    std::vector<std::pair<std::string, engine::Template>> sound;

    void Check(const std::string& file, const engine::Template& level) {
        std::vector<std::string> problems;
        if (!level.IsValid()) {
            Report(file, "does not load (see the error above)");
            return;
        }
        controller->LoadLevel(level);
        game::LevelLayout* layout = controller->currentLevel;
        if (!layout) {
            Report(file, "builds no level layout");
            return;
        }
        const engine::SceneObject& root = layout->Object();
        if (!layout->start) problems.push_back("no \"Start\" marker");
        if (!layout->finish) problems.push_back("no \"Finish\" marker");
        if (!layout->finishCircle) problems.push_back("no \"FinishCircle\" marker");
        if (!layout->trashParent) problems.push_back("no \"Trash\" holder");
        if (!root.Find("Visual")) problems.push_back("no \"Visual\" holder");
        if (!layout->path || !layout->finishPath) {
            Report(file, "has no river or no finish circle path");
            return;
        }
        const float length = layout->path->GetAccurateDistance();
        const float spawn = layout->GetSpawnProgress();
        const float finish = layout->GetNormalizedFinishDistance();
        const float circle = layout->finishPath->GetAccurateDistance();
        if (!std::isfinite(length) || !(spawn < finish))
            problems.push_back("the spawn point does not come before the finish line");
        if (!layout->finishPath->Loop() || !(circle > 0.0f))
            problems.push_back("the finish circle is not a closed path");
        const int trash = layout->trashParent ? CountLive(layout->trashParent->Object()) : 0;
        const engine::SceneObject* obstacleHolder = root.Find("Obstacles");
        const int obstacles = obstacleHolder ? CountLive(*obstacleHolder) : 0;
        if (trash == 0) problems.push_back("no trash placed");
        const float tightest = TightestBend(*layout->path);
        if (tightest < BEND_MARGIN * WidestLayer(*layout))
            problems.push_back("a bend is too tight for the river's width");

        std::string verdict = "ok";
        for (std::size_t i = 0; i < problems.size(); ++i)
            verdict = (i ? verdict + "; " : std::string("BROKEN: ")) + problems[i];
        std::printf("%-26s length %5.0f (%7.2f)  spawn %.3f  finish %.3f  circle %5.2f  trash %4d  "
                    "obstacles %3d  tightest bend %s  %s\n",
                    file.c_str(), layout->length, length, spawn, finish, circle, trash, obstacles,
                    std::isfinite(tightest) ? std::to_string(static_cast<int>(tightest)).c_str() : "none",
                    verdict.c_str());
        if (!problems.empty())
            ++broken;
        else
            sound.emplace_back(file, level);
    }

    void Report(const std::string& file, const char* problem) {
        std::printf("%-26s BROKEN: %s\n", file.c_str(), problem);
        ++broken;
    }
};

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const auto flag = [&args](const char* name) {
        const auto it = std::find(args.begin(), args.end(), name);
        if (it == args.end()) return false;
        args.erase(it);
        return true;
    };
    const bool searchWithTrash = flag("--with-trash");
    const bool details = flag("--details");
    if (args.size() > 1 || (args.size() == 1 && (args[0] == "--help" || args[0] == "-h"))) {
        std::printf("usage: levelcheck [--with-trash] [--details] [DATA_DIR]\n"
                    "  --with-trash  the winnability search plays the rivers with their trash (slower; the\n"
                    "                boat swallows trash without slowing, so the outcome is the same)\n"
                    "  --details     one more line per obstacle group: where, which obstacles, the wait\n"
                    "                scheduled and its window\n");
        return args.size() == 1 ? 0 : 2;
    }
    const std::filesystem::path data = game::DataFolder::Resolve(args.empty() ? "" : args[0]);
    engine::Log::SetMinimumConsoleLevel(engine::LogLevel::Warning);

    engine::Prefs prefs;
    game::PersistentData::SetStore(&prefs);
    int broken = 0;
    int levelCount = 0;
    std::vector<std::pair<std::string, engine::Template>> sound;
    {
        engine::Engine engine(true);
        // The trash colliders join the physics world as they do in the game.
        engine::PhysicsWorld::Install(engine);
        engine::TweenManager::Install(engine);
        std::vector<std::string> tutorialFiles;
        std::vector<std::string> mainFiles;
        const game::TrashSettings trash =
            game::TrashSettings::Load(data / game::GameScene::TRASH_FILE, game::GameScene::TRASH_FILE);

        engine.BeginBatch();
        auto& controller =
            engine.ActiveScene().CreateObject("LevelController").AddComponent<game::LevelController>();
        controller.tutorialLevels =
            game::LevelListFile::Load(data, game::GameScene::TUTORIAL_LIST_FILE, &tutorialFiles);
        controller.mainLevels = game::LevelListFile::Load(data, game::GameScene::MAIN_LIST_FILE, &mainFiles);
        controller.trashDensity = trash.trashDensity;
        controller.trashPrefabs = trash.MakeTemplates();
        controller.random.seed(1);
        game::StaticHelper::levelController = &controller;
        game::StaticHelper::Init(engine);
        engine.EndBatch();

        Checker checker;
        checker.controller = &controller;
        if (controller.tutorialLevels.Count() + controller.mainLevels.Count() == 0) {
            std::printf("no levels listed in %s and %s\n", game::GameScene::TUTORIAL_LIST_FILE,
                        game::GameScene::MAIN_LIST_FILE);
            ++checker.broken;
        }
        if (controller.mainLevels.Count() == 0) {
            std::printf("%s lists no level; the game needs at least one after the tutorials\n",
                        game::GameScene::MAIN_LIST_FILE);
            ++checker.broken;
        }
        for (int i = 0; i < controller.tutorialLevels.Count(); ++i)
            checker.Check(tutorialFiles[static_cast<std::size_t>(i)],
                          controller.tutorialLevels.levels[static_cast<std::size_t>(i)]);
        for (int i = 0; i < controller.mainLevels.Count(); ++i)
            checker.Check(mainFiles[static_cast<std::size_t>(i)],
                          controller.mainLevels.levels[static_cast<std::size_t>(i)]);
        broken = checker.broken;
        levelCount = controller.tutorialLevels.Count() + controller.mainLevels.Count();
        sound = std::move(checker.sound);
        engine.Shutdown();
        game::StaticHelper::Clear();
    }

    // Each try of the search builds a game scene of its own.
    game::WinSearch::Settings search;
    search.trial.tuning =
        game::BoatTuning::Load(data / game::GameScene::BOAT_TUNING_FILE, game::GameScene::BOAT_TUNING_FILE);
    const game::TrashSettings trash =
        game::TrashSettings::Load(data / game::GameScene::TRASH_FILE, game::GameScene::TRASH_FILE);
    // Trash is a trigger the boat swallows without losing speed: it cannot decide a run, and leaving it out
    // makes each try more than twice as fast.
    if (searchWithTrash) search.trial.trashPrefabs = trash.MakeTemplates();
    search.trial.trashDensity = trash.trashDensity;
    const auto started = std::chrono::steady_clock::now();
    int tries = 0;
    for (const auto& [file, level] : sound) {
        const game::WinSearch::Report report = game::WinSearch::Run(level, search);
        tries += report.trials;
        std::printf("%-26s length %5.0f  %s%s\n", file.c_str(), report.length, report.Summary().c_str(),
                    ModelWindow(data / file).c_str());
        if (details) std::printf("%s", report.Details().c_str());
        if (!report.won || !report.deterministic) ++broken;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("winnability: %zu levels searched in %.2f s (%d tries)\n", sound.size(), seconds, tries);
    std::printf("%d levels checked, %d broken\n", levelCount, broken);
    game::PersistentData::SetStore(nullptr);
    return broken == 0 ? 0 : 1;
}
