// levelcheck: loads every level of the tutorial and main lists through the game's own loader and level
// controller in a headless engine, sets each one up as the game does (arc lengths, markers, trash) and checks
// it: the file loads, the markers exist, the river is long enough that the spawn point (4 units in) comes
// before the finish line (6 units before the end), the finish circle is a closed path, trash was placed, and
// no bend is tighter than the river can take. Then it proves each sound level winnable through the real boat,
// input and physics code (WinSearch): a schedule of waits at the obstacles that reaches the completed finish
// lap without a crash, the level's obstacle count, its tightest timing window (with the generator's own
// figure beside it) and the time to the finish.
// It measures, through the play framing's real camera rig on the narrowest portrait screen, how long before
// the boat reaches them each obstacle on the boat's line and the finish line come into view at top speed;
// one seen for less than SightCheck::REQUIRED_SECONDS breaks the level, named. It plays each level once more
// with the finger held the whole way, and reads the difficulty curve: from the fifth main level on, holding
// through must crash except on a level the generator marks a breather; a main level must reach the finish
// line in MAIN_FINISH seconds at the bot's pace, a tutorial in TUTORIAL_FINISH.
// A level that cannot be won names the obstacle where every timing crashed. One line per level and one per
// search; the exit code is 1 when any level is broken, cannot be won or leaves the curve.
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
#include "game/devtools/SightCheck.h"
#include "game/devtools/WinSearch.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelLayout.h"
#include "game/level/LevelListFile.h"
#include "game/level/ObstacleKinds.h"
#include "game/level/RiverMeshes.h"
#include "game/level/TrashSettings.h"
#include "game/path/BezierSpline.h"
#include "game/scenes/GameScene.h"
#include "game/services/PersistentData.h"
#include "game/view/CameraPreset.h"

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

// Seconds to the finish line at the bot's pace.
struct Span {
    double low;
    double high;
};
constexpr Span MAIN_FINISH{15.0, 45.0};
constexpr Span TUTORIAL_FINISH{10.0, 20.0};
// From this main level on (counted from 1) holding the finger down the whole way must crash.
constexpr int FIRST_HOLD_PROOF_LEVEL = 5;
// World units before an obstacle's origin where the boat's bow meets what it may reach.
constexpr float APPROACH = 2.0f;
// Height above the water at which an obstacle's body is looked for.
constexpr float BODY_HEIGHT = 0.5f;
// Leads are measured up to this many seconds.
constexpr float LONGEST_LEAD_SECONDS = 4.0f;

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

// One line of the difficulty curve: the level's place, length, obstacles, tightest window, what holding the
// finger down the whole way gives, and the time to the finish line; "BROKEN: ..." in front when the level
// leaves the curve. The rules hold for generated levels; a hand-made one is only reported.
std::string Curve(const std::string& file, const engine::Template& level,
                  const game::WinSearch::Report& report, game::LevelTrial::Settings trial,
                  const std::vector<std::string>& tutorials, const std::vector<std::string>& mains,
                  const std::filesystem::path& data) {
    const auto inMain = std::find(mains.begin(), mains.end(), file);
    const bool isMain = inMain != mains.end();
    const int number = isMain ? static_cast<int>(inMain - mains.begin()) + 1 : 0;
    const bool isTutorial = !isMain && std::find(tutorials.begin(), tutorials.end(), file) != tutorials.end();
    bool breather = false;
    bool generated = false;
    if (const auto levelFile = game::LevelFile::Load(data / file, file)) {
        generated = !levelFile->generator.empty();
        const auto found = levelFile->generator.find("breather");
        breather = found != levelFile->generator.end() && found->is_boolean() && found->get<bool>();
    }
    trial.holdThrough = true;
    const game::LevelTrial::Outcome hold = game::LevelTrial::Run(level, trial, {});
    const std::string holdText = hold.crashed    ? "hold-through crashes at " + hold.crashedInto
                                 : hold.finished ? std::string("hold-through WINS")
                                                 : std::string("hold-through stalls");
    std::vector<std::string> problems;
    // A hand-made level is reported on the curve but left to its author.
    if (generated && isMain && number >= FIRST_HOLD_PROOF_LEVEL && !breather && !hold.crashed)
        problems.push_back("holding the finger down the whole way wins a level that is no breather");
    const Span span = isMain ? MAIN_FINISH : TUTORIAL_FINISH;
    if (generated && report.finishLineTime && (isMain || isTutorial) &&
        (*report.finishLineTime < span.low || *report.finishLineTime > span.high))
        problems.push_back(fmt::format("{:.1f} s to the finish line, outside {:.0f} to {:.0f} s",
                                       *report.finishLineTime, span.low, span.high));
    std::string verdict;
    for (std::size_t i = 0; i < problems.size(); ++i)
        verdict += (i ? "; " : "BROKEN: ") + problems[i];
    return fmt::format("{}curve: {} {:>2}  length {:5.0f}  obstacles {:3d}  tightest {}  {}{}  finish {}",
                       verdict.empty() ? "" : verdict + "  ", isMain ? "main" : "tutorial",
                       isMain ? number : 0, report.length, report.obstacles, report.TightestText(), holdText,
                       breather ? " (breather)" : "",
                       report.finishLineTime ? fmt::format("{:.1f} s", *report.finishLineTime) : "never");
}

struct Checker {
    game::LevelController* controller = nullptr;
    const game::SightCheck* sight = nullptr;
    std::filesystem::path data;
    float topSpeed = 8.0f;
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
        const std::string sightText = Sight(file, *layout, problems);

        std::string verdict = "ok";
        for (std::size_t i = 0; i < problems.size(); ++i)
            verdict = (i ? verdict + "; " : std::string("BROKEN: ")) + problems[i];
        std::printf("%-26s length %5.0f (%7.2f)  spawn %.3f  finish %.3f  circle %5.2f  trash %4d  "
                    "obstacles %3d  tightest bend %s  %s  %s\n",
                    file.c_str(), layout->length, length, spawn, finish, circle, trash, obstacles,
                    std::isfinite(tightest) ? std::to_string(static_cast<int>(tightest)).c_str() : "none",
                    sightText.c_str(), verdict.c_str());
        if (!problems.empty())
            ++broken;
        else
            sound.emplace_back(file, level);
    }

    // The shortest lead in view, in seconds of top speed, over the crossing obstacles and the finish line;
    // every one too short is a problem named after the obstacle ("rotating_bar #2", numbered in the file).
    std::string Sight(const std::string& file, const game::LevelLayout& layout,
                      std::vector<std::string>& problems) {
        if (!sight) return "";
        const std::optional<game::LevelFile> level = game::LevelFile::Load(data / file, file);
        if (!level) return "";
        const game::BezierSpline& river = *layout.path;
        const float length = river.GetAccurateDistance();
        const float spawn = game::LevelLayout::START_DISTANCE;
        const float longest = LONGEST_LEAD_SECONDS * topSpeed;
        float shortest = longest;
        std::string shortestName = "none";
        auto measure = [&](const std::string& name, float reachedAt, glm::vec3 point) {
            const float lead = sight->Lead(river, reachedAt, point, spawn, longest);
            if (lead < shortest) {
                shortest = lead;
                shortestName = name;
            }
            if (lead < game::SightCheck::REQUIRED_SECONDS * topSpeed)
                problems.push_back(
                    fmt::format("{} comes into view {:.2f} s before the boat reaches it (needs "
                                "{:.1f} s)",
                                name, lead / topSpeed, game::SightCheck::REQUIRED_SECONDS));
        };
        for (std::size_t i = 0; i < level->obstacles.size(); ++i) {
            const game::LevelFile::PlacedObstacle& placed = level->obstacles[i];
            const game::ObstacleKind* kind = game::ObstacleKinds::Find(placed.params.type);
            if (!kind || kind->crossing == game::ObstacleKind::Crossing::None) continue;
            const glm::vec3 d = river.GetAccurateDirection(placed.at);
            const glm::vec3 right = glm::normalize(glm::vec3(d.z, 0.0f, -d.x));
            const glm::vec3 at = river.GetAccuratePoint(placed.at) + right * placed.params.offset +
                                 glm::vec3(0.0f, BODY_HEIGHT, 0.0f);
            measure(fmt::format("{} #{}", placed.params.type, i + 1), placed.at * length - APPROACH, at);
        }
        const float finishAt = layout.GetNormalizedFinishDistance();
        measure("the finish line", finishAt * length, river.GetAccuratePoint(finishAt));
        return fmt::format("sight {}{:.2f} s ({})", shortest >= longest ? ">" : "", shortest / topSpeed,
                           shortestName);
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
    std::vector<std::string> tutorialFiles;
    std::vector<std::string> mainFiles;
    {
        engine::Engine engine(true);
        // The trash colliders join the physics world as they do in the game.
        engine::PhysicsWorld::Install(engine);
        engine::TweenManager::Install(engine);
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

        // The play framing: the preset the default remote configuration picks, else the rig's own.
        const std::vector<game::CameraPreset> presets = game::CameraPreset::LoadFolder(data / "cameras");
        const game::SightCheck sight(engine.ActiveScene(),
                                     presets.empty() ? game::CameraRig::BuiltInFraming() : presets.front());
        const game::BoatTuning boat = game::BoatTuning::Load(data / game::GameScene::BOAT_TUNING_FILE,
                                                             game::GameScene::BOAT_TUNING_FILE);

        Checker checker;
        checker.controller = &controller;
        checker.sight = &sight;
        checker.data = data;
        checker.topSpeed = boat.maxSpeed;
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
        const std::string curve = Curve(file, level, report, search.trial, tutorialFiles, mainFiles, data);
        if (curve.rfind("BROKEN", 0) != std::string::npos) ++broken;
        std::printf("%-26s %s\n", file.c_str(), curve.c_str());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("winnability: %zu levels searched in %.2f s (%d tries)\n", sound.size(), seconds, tries);
    std::printf("%d levels checked, %d broken\n", levelCount, broken);
    game::PersistentData::SetStore(nullptr);
    return broken == 0 ? 0 : 1;
}
