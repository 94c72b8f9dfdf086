// levelgen: writes the shipped levels (data/levels/) from their seeds and parameters, with the two level
// lists: each river (RiverGenerator), then its obstacles, scenery and river layers (CoursePlanner), timed
// against the boat of data/tuning/boat.json.
//
//     levelgen DATA_DIR            writes DATA_DIR/levels/*.json
//     levelgen --verify DATA_DIR   regenerates in memory and fails when a file differs from what it would
//     write
//
// Each level file carries its seed and parameters in its "generator" block, so a change to the generator or
// the table below shows up as a diff of the files. To add a level, add a row to the table (a new seed, its
// parameters) and run the generator; to retune one, change its row and regenerate.
#include "tools/levelgen/CoursePlanner.h"
#include "tools/levelgen/RiverGenerator.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/path/BezierSpline.h"
#include "game/boat/BoatTuning.h"
#include "game/level/ObstacleKinds.h"
#include "game/level/RiverMeshes.h"
#include "game/scenes/GameScene.h"
#include "game/util/DataFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct LevelRow {
    const char* name;
    std::uint32_t seed;
    levelgen::RiverParams params;
    levelgen::CourseParams course;
    // The release-to-stop lesson, before the first crossing obstacle.
    bool lesson = false;
};

levelgen::RiverParams Params(double length, double minRadius, double maxRadius, double maxBend,
                             double straightChance, double sCurveChance) {
    levelgen::RiverParams p;
    p.length = length;
    p.minRadius = minRadius;
    p.maxRadius = maxRadius;
    p.maxBend = maxBend;
    p.straightChance = straightChance;
    p.sCurveChance = sCurveChance;
    // The clearance rules use the widest layer the river is drawn with.
    p.maxHalfWidth = 0.0;
    for (const game::RiverLayer& layer : game::RiverMeshes::DefaultLayers())
        p.maxHalfWidth = std::max(p.maxHalfWidth, static_cast<double>(layer.radius));
    return p;
}

using Kinds = std::vector<std::string>;
const std::string kBar = game::ObstacleKinds::ROTATING_BAR;
const std::string kBall = game::ObstacleKinds::SPIKY_BALL;
const std::string kGate = game::ObstacleKinds::GATE;

// statics beside the line; crossing kinds and how many; pairs; behind bends; tightest window (s); a turn of
// the rotating bar (s; the pulsing ball's cycle follows it); sand banks' half-width (0: default layers).
levelgen::CourseParams Course(int statics, Kinds movers, int moverCount, int pairs, bool behindBends,
                              double minWindow, double minPeriod, double maxPeriod, double bankRadius = 0.0) {
    levelgen::CourseParams c;
    c.statics = statics;
    c.movers = std::move(movers);
    c.moverCount = moverCount;
    c.pairs = pairs;
    c.behindBends = behindBends;
    c.minWindow = minWindow;
    c.minPeriod = minPeriod;
    c.maxPeriod = maxPeriod;
    c.bankRadius = bankRadius;
    return c;
}

// Tutorials: gentle, wide bends, 10 to 15 s of driving at top speed; the first has nothing in the way, the
// second one slow gate to wait for, the third a few of each. Main levels: lengths rising from 100 to 380
// units with a dip every fourth level, bends tightening and turning further, and a new idea every few levels
// (statics beside the line, one rotating bar, the pulsing ball, gates, the double arm, pairs out of phase,
// obstacles just past the bends), then all of them, their windows shrinking from over a second to about 0.4
// s. The double arm is left out: its four arms keep a boat's width of line shut nearly all the time.
const std::vector<LevelRow> kTutorials = {
    {"tutorial_01", 1101, Params(90.0, 30.0, 50.0, 45.0, 0.5, 0.3),
     Course(0, {}, 0, 0, false, 1.0, 4.0, 4.0)},
    {"tutorial_02", 1202, Params(105.0, 24.0, 45.0, 60.0, 0.45, 0.4),
     Course(0, {kGate}, 1, 0, false, 1.0, 4.0, 4.0), true},
    {"tutorial_03", 1303, Params(120.0, 20.0, 40.0, 75.0, 0.4, 0.5),
     Course(2, {kBar, kGate}, 2, 0, false, 1.2, 6.0, 6.5)},
};
const std::vector<LevelRow> kMain = {
    {"main_01", 2101, Params(100.0, 18.0, 40.0, 70.0, 0.4, 0.5), Course(3, {}, 0, 0, false, 1.0, 4, 4)},
    {"main_02", 2202, Params(110.0, 16.0, 38.0, 80.0, 0.35, 0.5), Course(5, {}, 0, 0, false, 1.0, 4, 4, 3.8)},
    {"main_03", 2303, Params(120.0, 15.0, 36.0, 90.0, 0.35, 0.55),
     Course(4, {kBar}, 1, 0, false, 1.1, 5.0, 5.5)},
    {"main_04", 2404, Params(115.0, 15.0, 34.0, 90.0, 0.3, 0.65),
     Course(3, {kBar}, 2, 0, false, 1.0, 4.5, 5.0)},
    {"main_05", 2505, Params(135.0, 14.0, 34.0, 100.0, 0.3, 0.55),
     Course(4, {kBar}, 3, 0, false, 1.0, 4.2, 4.8)},
    {"main_06", 2606, Params(150.0, 13.0, 32.0, 110.0, 0.3, 0.6),
     Course(3, {kBall}, 2, 0, false, 1.0, 4.2, 4.8)},
    {"main_07", 2707, Params(165.0, 12.0, 32.0, 120.0, 0.25, 0.6),
     Course(4, {kBar, kBall}, 4, 0, false, 0.95, 4.0, 4.6, 3.0)},
    {"main_08", 2808, Params(155.0, 12.0, 30.0, 120.0, 0.25, 0.7),
     Course(3, {kGate}, 2, 0, false, 1.0, 3, 3)},
    {"main_09", 2909, Params(180.0, 13.0, 32.0, 110.0, 0.3, 0.6),
     Course(4, {kGate, kBar, kBall}, 5, 0, false, 0.9, 3.8, 4.4)},
    {"main_10", 3010, Params(195.0, 12.0, 30.0, 120.0, 0.3, 0.6),
     Course(4, {kBar}, 4, 2, false, 0.85, 3.6, 4.2)},
    {"main_11", 3111, Params(210.0, 12.0, 30.0, 120.0, 0.25, 0.65),
     Course(5, {kBar, kGate}, 6, 0, false, 0.8, 3.4, 4.0, 3.8)},
    {"main_12", 3212, Params(200.0, 12.0, 28.0, 120.0, 0.25, 0.7),
     Course(4, {kBar, kBall}, 6, 3, false, 0.75, 3.2, 3.8)},
    {"main_13", 3313, Params(225.0, 12.0, 28.0, 130.0, 0.25, 0.65),
     Course(5, {kBall, kGate}, 6, 3, false, 0.7, 3.0, 3.6)},
    {"main_14", 3414, Params(240.0, 12.0, 28.0, 130.0, 0.2, 0.7),
     Course(6, {kBar, kBall, kGate}, 8, 2, true, 0.7, 2.9, 3.4)},
    {"main_15", 3515, Params(255.0, 12.0, 26.0, 140.0, 0.2, 0.7),
     Course(5, {kBar, kBall}, 8, 0, true, 0.65, 2.8, 3.2, 3.0)},
    {"main_16", 3616, Params(245.0, 12.0, 26.0, 140.0, 0.2, 0.7),
     Course(6, {kBar, kGate}, 7, 0, true, 0.6, 2.6, 3.0)},
    {"main_17", 3717, Params(270.0, 12.0, 26.0, 140.0, 0.2, 0.75),
     Course(6, {kBar, kBall, kGate}, 9, 2, true, 0.58, 2.5, 2.9)},
    {"main_18", 3818, Params(290.0, 12.0, 26.0, 140.0, 0.2, 0.7),
     Course(7, {kBar, kBall, kGate}, 10, 3, false, 0.55, 2.3, 2.7, 3.8)},
    {"main_19", 3919, Params(305.0, 12.0, 25.0, 150.0, 0.2, 0.75),
     Course(7, {kBar, kBall, kGate}, 11, 3, true, 0.5, 2.2, 2.6)},
    {"main_20", 4020, Params(295.0, 12.0, 25.0, 150.0, 0.2, 0.75),
     Course(8, {kBar, kBall}, 10, 2, false, 0.48, 2.1, 2.5)},
    {"main_21", 4121, Params(320.0, 12.0, 25.0, 150.0, 0.2, 0.75),
     Course(8, {kBar, kBall, kGate}, 12, 3, true, 0.45, 2.0, 2.4, 3.0)},
    {"main_22", 4222, Params(340.0, 12.0, 24.0, 150.0, 0.15, 0.8),
     Course(8, {kBar, kBall, kGate}, 13, 4, false, 0.42, 1.9, 2.2)},
    {"main_23", 4323, Params(360.0, 12.0, 24.0, 160.0, 0.15, 0.8),
     Course(9, {kBar, kBall, kGate}, 14, 4, true, 0.4, 1.8, 2.1, 3.8)},
    {"main_24", 4424, Params(380.0, 12.0, 24.0, 160.0, 0.15, 0.8),
     Course(10, {kBar, kBall, kGate}, 15, 5, true, 0.38, 1.7, 2.0)},
};

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes `text` to `file`, or with `verify` compares it; false on a failure or a difference.
bool Emit(const std::filesystem::path& file, const std::string& text, bool verify) {
    if (verify) {
        if (ReadText(file) == text) return true;
        std::fprintf(stderr, "%s: differs from what levelgen writes; run levelgen and commit the result\n",
                     file.string().c_str());
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) std::fprintf(stderr, "%s: cannot be written\n", file.string().c_str());
    return static_cast<bool>(out);
}

// The course on the river of `level`, measured along the river as the game measures it.
std::optional<levelgen::PlannedCourse> PlanCourse(engine::Engine& engine, const LevelRow& row,
                                                  const game::LevelFile& level,
                                                  const levelgen::BoatMotion& boat) {
    engine::SceneObject& holder = engine.ActiveScene().CreateObject("River");
    auto& river = holder.AddComponent<game::BezierSpline>();
    river.FromJson(level.river, std::string(row.name) + ": river");
    river.CalculateArcLenghts(5 * river.ControlPointCount());
    std::optional<levelgen::PlannedCourse> course =
        levelgen::CoursePlanner::Plan(row.name, row.seed, row.course, river, boat);
    holder.Destroy();
    engine.RunFrames(1);
    return course;
}

bool EmitList(engine::Engine& engine, const std::filesystem::path& levelsDir, const char* file,
              const char* name, const std::vector<LevelRow>& rows, const levelgen::BoatMotion& boat,
              bool verify) {
    bool ok = true;
    nlohmann::ordered_json list = {
        {"version", 1}, {"name", name}, {"levels", nlohmann::ordered_json::array()}};
    for (const LevelRow& row : rows) {
        std::optional<levelgen::GeneratedRiver> river =
            levelgen::RiverGenerator::Generate(row.name, row.seed, row.params);
        if (!river) {
            ok = false;
            continue;
        }
        const std::optional<levelgen::PlannedCourse> course = PlanCourse(engine, row, river->level, boat);
        if (!course) {
            ok = false;
            continue;
        }
        game::LevelFile& level = river->level;
        level.obstacles = course->obstacles;
        level.scenery = course->scenery;
        level.riverLayers = course->riverLayers;
        if (row.lesson && course->firstWaitFraction) {
            // Time freezes with the boat at top speed; released there it coasts its stop distance, and a
            // unit more keeps it clear of the waiting point.
            const double stopAt =
                *course->firstWaitFraction - (boat.StopDistance() + 1.0) / course->lineLength;
            level.lessonStopAt = std::round(stopAt * 10000.0) / 10000.0;
        }
        level.generator["course"] = nlohmann::json(row.course.ToJson());
        level.generator["courseAttempts"] = course->attempts;
        level.generator["boat"] = {{"maxSpeed", boat.maxSpeed},
                                   {"acceleration", boat.acceleration},
                                   {"deceleration", boat.deceleration},
                                   {"hullLength", boat.hullLength},
                                   {"hullWidth", boat.hullWidth}};
        level.generator["windows"] = nlohmann::json(course->windows);
        level.generator["tightestWindow"] = std::round(course->tightestWindow * 100.0) / 100.0;
        const std::string levelFile = std::string(row.name) + ".json";
        ok = Emit(levelsDir / levelFile, game::DataFile::Format(level.ToJson()), verify) && ok;
        list["levels"].push_back(levelFile);
        std::printf("%-12s seed %-5u %6.1f units, tightest bend %5.1f, %2zu obstacles (%2zu crossing), "
                    "tightest window %s, %d+%d draws\n",
                    row.name, row.seed, river->analyticLength, river->tightestRadius, level.obstacles.size(),
                    course->windows.size(),
                    course->windows.empty() ? "  -   "
                                            : fmt::format("{:.2f} s", course->tightestWindow).c_str(),
                    river->attempts, course->attempts);
    }
    return Emit(levelsDir / file, game::DataFile::Format(list), verify) && ok;
}

} // namespace

int main(int argc, char** argv) {
    bool verify = false;
    std::filesystem::path dataDir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--verify")
            verify = true;
        else if (arg == "--help" || arg == "-h" || !dataDir.empty()) {
            std::printf("usage: levelgen [--verify] DATA_DIR\n");
            return arg == "--help" || arg == "-h" ? 0 : 2;
        } else
            dataDir = arg;
    }
    if (dataDir.empty()) {
        std::fprintf(stderr, "usage: levelgen [--verify] DATA_DIR\n");
        return 2;
    }
    const std::filesystem::path levelsDir = dataDir / "levels";
    std::error_code error;
    if (!verify) std::filesystem::create_directories(levelsDir, error);
    engine::Log::SetMinimumConsoleLevel(engine::LogLevel::Warning);
    // The windows are timed against the boat the game drives.
    const game::BoatTuning tuning =
        game::BoatTuning::Load(dataDir / game::GameScene::kBoatTuningFile, game::GameScene::kBoatTuningFile);
    levelgen::BoatMotion boat;
    boat.maxSpeed = tuning.maxSpeed;
    boat.acceleration = tuning.acceleration;
    boat.deceleration = tuning.deceleration;
    boat.hullLength = tuning.hullLength;
    boat.hullWidth = tuning.hullWidth;
    // A headless engine holds each river while its course is planned, so places are measured by the game's
    // own path code.
    engine::Engine engine(true);
    bool ok = EmitList(engine, levelsDir, "tutorial.json", "TutorialLevels", kTutorials, boat, verify);
    ok = EmitList(engine, levelsDir, "main.json", "MainLevels", kMain, boat, verify) && ok;
    engine.Shutdown();
    if (verify && ok) std::printf("every level file matches its seed and parameters\n");
    return ok ? 0 : 1;
}
