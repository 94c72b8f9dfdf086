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
#include "engine/data/DataReader.h"
#include "game/boat/BoatTuning.h"
#include "game/devtools/SightCheck.h"
#include "game/level/LevelLayout.h"
#include "game/level/ObstacleKinds.h"
#include "game/level/RiverMeshes.h"
#include "game/path/BezierSpline.h"
#include "game/scenes/GameScene.h"
#include "game/util/DataFile.h"
#include "game/view/CameraPreset.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// One level: its river and course parameters, each field named as in its level file's "generator" block; a
// field left out keeps its default. The river's widest layer is filled in when the level is made.
struct LevelRow {
    const char* name;
    std::uint32_t seed;
    levelgen::RiverParams river;
    levelgen::CourseParams course;
    // The release-to-stop lesson, before the first crossing obstacle.
    bool lesson = false;
    // A breathing level in the climb: one that a player who never lets go may still win (recorded in the
    // file's generator block for levelcheck).
    bool breather = false;
};

// The river with the widest layer it is drawn with, which the clearance rules use.
levelgen::RiverParams WithLayerWidth(levelgen::RiverParams river) {
    river.maxHalfWidth = 0.0;
    for (const game::RiverLayer& layer : game::RiverMeshes::DefaultLayers())
        river.maxHalfWidth = std::max(river.maxHalfWidth, static_cast<double>(layer.radius));
    return river;
}

const std::string BAR = game::ObstacleKinds::ROTATING_BAR;
const std::string BALL = game::ObstacleKinds::SPIKY_BALL;
const std::string GATE = game::ObstacleKinds::GATE;

// Tutorials: gentle, wide bends, 10 to 15 s of driving at top speed; the first has nothing in the way, the
// second one slow gate to wait for, the third a few of each. Main levels: lengths rising from 100 to 380
// units with a dip every fourth level, bends tightening and turning further, and a new idea every few levels
// (statics beside the line, one rotating bar, the pulsing ball, gates, the double arm, pairs out of phase,
// obstacles just past the bends), then all of them, their windows shrinking from over a second to about 0.4
// s. The double arm is left out: its four arms keep a boat's width of line shut nearly all the time.
const std::vector<LevelRow> TUTORIALS = {
    {.name = "tutorial_01",
     .seed = 1101,
     .river = {.length = 90.0,
               .minRadius = 30.0,
               .maxRadius = 50.0,
               .maxBend = 45.0,
               .straightChance = 0.5,
               .sCurveChance = 0.3},
     .course = {.minWindow = 1.0, .minPeriod = 4.0, .maxPeriod = 4.0}},
    {.name = "tutorial_02",
     .seed = 1202,
     .river = {.length = 105.0,
               .minRadius = 24.0,
               .maxRadius = 45.0,
               .maxBend = 60.0,
               .straightChance = 0.45,
               .sCurveChance = 0.4},
     .course = {.movers = {GATE}, .moverCount = 1, .minWindow = 1.0, .minPeriod = 4.0, .maxPeriod = 4.0},
     .lesson = true},
    {.name = "tutorial_03",
     .seed = 1303,
     .river = {.length = 120.0,
               .minRadius = 20.0,
               .maxRadius = 40.0,
               .maxBend = 75.0,
               .straightChance = 0.4,
               .sCurveChance = 0.5},
     .course = {.statics = 2,
                .movers = {BAR, GATE},
                .moverCount = 2,
                .minWindow = 1.2,
                .minPeriod = 6.0,
                .maxPeriod = 6.5}},
};
const std::vector<LevelRow> MAIN = {
    {.name = "main_01",
     .seed = 2101,
     .river = {.length = 135.0,
               .minRadius = 18.0,
               .maxRadius = 40.0,
               .maxBend = 70.0,
               .straightChance = 0.4,
               .sCurveChance = 0.5},
     .course = {.statics = 3, .minWindow = 1.0, .minPeriod = 4.0, .maxPeriod = 4.0}},
    {.name = "main_02",
     .seed = 2202,
     .river = {.length = 140.0,
               .minRadius = 16.0,
               .maxRadius = 38.0,
               .maxBend = 80.0,
               .straightChance = 0.35,
               .sCurveChance = 0.5},
     .course = {.statics = 5, .minWindow = 1.0, .minPeriod = 4.0, .maxPeriod = 4.0, .bankRadius = 3.8}},
    {.name = "main_03",
     .seed = 2303,
     .river = {.length = 145.0,
               .minRadius = 15.0,
               .maxRadius = 36.0,
               .maxBend = 90.0,
               .straightChance = 0.35,
               .sCurveChance = 0.55},
     .course = {.statics = 4,
                .movers = {BAR},
                .moverCount = 1,
                .minWindow = 1.1,
                .minPeriod = 5.0,
                .maxPeriod = 5.5}},
    {.name = "main_04",
     .seed = 2404,
     .river = {.length = 150.0,
               .minRadius = 15.0,
               .maxRadius = 34.0,
               .maxBend = 90.0,
               .straightChance = 0.3,
               .sCurveChance = 0.65},
     .course = {.statics = 3,
                .movers = {BAR},
                .moverCount = 2,
                .minWindow = 1.0,
                .minPeriod = 4.5,
                .maxPeriod = 5.0}},
    {.name = "main_05",
     .seed = 2505,
     .river = {.length = 160.0,
               .minRadius = 14.0,
               .maxRadius = 34.0,
               .maxBend = 100.0,
               .straightChance = 0.3,
               .sCurveChance = 0.55},
     .course = {.statics = 4,
                .movers = {BAR},
                .moverCount = 3,
                .minWindow = 1.0,
                .minPeriod = 4.2,
                .maxPeriod = 4.8}},
    {.name = "main_06",
     .seed = 2606,
     .river = {.length = 165.0,
               .minRadius = 13.0,
               .maxRadius = 32.0,
               .maxBend = 110.0,
               .straightChance = 0.3,
               .sCurveChance = 0.6},
     .course = {.statics = 3,
                .movers = {BALL},
                .moverCount = 2,
                .minWindow = 1.0,
                .minPeriod = 4.2,
                .maxPeriod = 4.8}},
    {.name = "main_07",
     .seed = 2707,
     .river = {.length = 175.0,
               .minRadius = 12.0,
               .maxRadius = 32.0,
               .maxBend = 120.0,
               .straightChance = 0.25,
               .sCurveChance = 0.6},
     .course = {.statics = 4,
                .movers = {BAR, BALL},
                .moverCount = 4,
                .minWindow = 0.95,
                .minPeriod = 4.0,
                .maxPeriod = 4.6,
                .bankRadius = 3.0}},
    {.name = "main_08",
     .seed = 2808,
     .river = {.length = 160.0,
               .minRadius = 12.0,
               .maxRadius = 30.0,
               .maxBend = 120.0,
               .straightChance = 0.25,
               .sCurveChance = 0.7},
     .course = {.statics = 3,
                .movers = {GATE},
                .moverCount = 2,
                .minWindow = 1.0,
                .minPeriod = 3.0,
                .maxPeriod = 3.0},
     .breather = true},
    {.name = "main_09",
     .seed = 2909,
     .river = {.length = 185.0,
               .minRadius = 13.0,
               .maxRadius = 32.0,
               .maxBend = 110.0,
               .straightChance = 0.3,
               .sCurveChance = 0.6},
     .course = {.statics = 4,
                .movers = {GATE, BAR, BALL},
                .moverCount = 6,
                .minWindow = 0.95,
                .minPeriod = 3.8,
                .maxPeriod = 4.4}},
    {.name = "main_10",
     .seed = 3010,
     .river = {.length = 170.0,
               .minRadius = 12.0,
               .maxRadius = 30.0,
               .maxBend = 120.0,
               .straightChance = 0.3,
               .sCurveChance = 0.6},
     .course = {.statics = 4,
                .movers = {BAR},
                .moverCount = 3,
                .pairs = 2,
                .minWindow = 0.85,
                .minPeriod = 3.6,
                .maxPeriod = 4.2}},
    {.name = "main_11",
     .seed = 3111,
     .river = {.length = 195.0,
               .minRadius = 12.0,
               .maxRadius = 30.0,
               .maxBend = 120.0,
               .straightChance = 0.25,
               .sCurveChance = 0.65},
     .course = {.statics = 5,
                .movers = {BAR, GATE},
                .moverCount = 5,
                .minWindow = 0.8,
                .minPeriod = 3.4,
                .maxPeriod = 4.0,
                .bankRadius = 3.8}},
    {.name = "main_12",
     .seed = 3212,
     .river = {.length = 185.0,
               .minRadius = 12.0,
               .maxRadius = 28.0,
               .maxBend = 120.0,
               .straightChance = 0.25,
               .sCurveChance = 0.7},
     .course = {.statics = 4,
                .movers = {BAR, BALL},
                .moverCount = 5,
                .pairs = 2,
                .minWindow = 0.75,
                .minPeriod = 3.2,
                .maxPeriod = 3.8}},
    {.name = "main_13",
     .seed = 3313,
     .river = {.length = 200.0,
               .minRadius = 12.0,
               .maxRadius = 28.0,
               .maxBend = 130.0,
               .straightChance = 0.25,
               .sCurveChance = 0.65},
     .course = {.statics = 5,
                .movers = {BALL, GATE},
                .moverCount = 5,
                .pairs = 3,
                .minWindow = 0.7,
                .minPeriod = 3.0,
                .maxPeriod = 3.6}},
    {.name = "main_14",
     .seed = 3414,
     .river = {.length = 210.0,
               .minRadius = 12.0,
               .maxRadius = 28.0,
               .maxBend = 130.0,
               .straightChance = 0.2,
               .sCurveChance = 0.7},
     .course = {.statics = 6,
                .movers = {BAR, BALL, GATE},
                .moverCount = 6,
                .pairs = 2,
                .behindBends = true,
                .minWindow = 0.7,
                .minPeriod = 2.9,
                .maxPeriod = 3.4}},
    {.name = "main_15",
     .seed = 3515,
     .river = {.length = 215.0,
               .minRadius = 12.0,
               .maxRadius = 26.0,
               .maxBend = 140.0,
               .straightChance = 0.2,
               .sCurveChance = 0.7},
     .course = {.statics = 5,
                .movers = {BAR, BALL},
                .moverCount = 6,
                .behindBends = true,
                .minWindow = 0.65,
                .minPeriod = 2.8,
                .maxPeriod = 3.2,
                .bankRadius = 3.0}},
    {.name = "main_16",
     .seed = 3616,
     .river = {.length = 190.0,
               .minRadius = 12.0,
               .maxRadius = 26.0,
               .maxBend = 140.0,
               .straightChance = 0.2,
               .sCurveChance = 0.7},
     .course = {.statics = 6,
                .movers = {BAR, GATE},
                .moverCount = 4,
                .behindBends = true,
                .minWindow = 0.6,
                .minPeriod = 2.6,
                .maxPeriod = 3.0},
     .breather = true},
    {.name = "main_17",
     .seed = 3717,
     .river = {.length = 220.0,
               .minRadius = 12.0,
               .maxRadius = 26.0,
               .maxBend = 140.0,
               .straightChance = 0.2,
               .sCurveChance = 0.75},
     .course = {.statics = 6,
                .movers = {BAR, BALL, GATE},
                .moverCount = 6,
                .pairs = 2,
                .behindBends = true,
                .minWindow = 0.58,
                .minPeriod = 2.5,
                .maxPeriod = 2.9}},
    {.name = "main_18",
     .seed = 3818,
     .river = {.length = 225.0,
               .minRadius = 12.0,
               .maxRadius = 26.0,
               .maxBend = 140.0,
               .straightChance = 0.2,
               .sCurveChance = 0.7},
     .course = {.statics = 7,
                .movers = {BAR, BALL, GATE},
                .moverCount = 7,
                .pairs = 3,
                .minWindow = 0.55,
                .minPeriod = 2.3,
                .maxPeriod = 2.7,
                .bankRadius = 3.8}},
    {.name = "main_19",
     .seed = 3919,
     .river = {.length = 230.0,
               .minRadius = 12.0,
               .maxRadius = 25.0,
               .maxBend = 150.0,
               .straightChance = 0.2,
               .sCurveChance = 0.75},
     .course = {.statics = 7,
                .movers = {BAR, BALL, GATE},
                .moverCount = 7,
                .pairs = 3,
                .behindBends = true,
                .minWindow = 0.5,
                .minPeriod = 2.2,
                .maxPeriod = 2.6}},
    {.name = "main_20",
     .seed = 4020,
     .river = {.length = 205.0,
               .minRadius = 12.0,
               .maxRadius = 25.0,
               .maxBend = 150.0,
               .straightChance = 0.2,
               .sCurveChance = 0.75},
     .course = {.statics = 8,
                .movers = {BAR, BALL},
                .moverCount = 5,
                .pairs = 2,
                .minWindow = 0.48,
                .minPeriod = 2.1,
                .maxPeriod = 2.5},
     .breather = true},
    {.name = "main_21",
     .seed = 4121,
     .river = {.length = 235.0,
               .minRadius = 12.0,
               .maxRadius = 25.0,
               .maxBend = 150.0,
               .straightChance = 0.2,
               .sCurveChance = 0.75},
     .course = {.statics = 8,
                .movers = {BAR, BALL, GATE},
                .moverCount = 7,
                .pairs = 3,
                .behindBends = true,
                .minWindow = 0.45,
                .minPeriod = 2.0,
                .maxPeriod = 2.4,
                .bankRadius = 3.0}},
    {.name = "main_22",
     .seed = 4222,
     .river = {.length = 240.0,
               .minRadius = 12.0,
               .maxRadius = 24.0,
               .maxBend = 150.0,
               .straightChance = 0.15,
               .sCurveChance = 0.8},
     .course = {.statics = 8,
                .movers = {BAR, BALL, GATE},
                .moverCount = 7,
                .pairs = 4,
                .minWindow = 0.42,
                .minPeriod = 1.9,
                .maxPeriod = 2.2}},
    {.name = "main_23",
     .seed = 4323,
     .river = {.length = 245.0,
               .minRadius = 12.0,
               .maxRadius = 24.0,
               .maxBend = 160.0,
               .straightChance = 0.15,
               .sCurveChance = 0.8},
     .course = {.statics = 9,
                .movers = {BAR, BALL, GATE},
                .moverCount = 8,
                .pairs = 2,
                .behindBends = true,
                .minWindow = 0.5,
                .minPeriod = 1.8,
                .maxPeriod = 2.1,
                .bankRadius = 3.8}},
    {.name = "main_24",
     .seed = 4424,
     .river = {.length = 250.0,
               .minRadius = 12.0,
               .maxRadius = 24.0,
               .maxBend = 160.0,
               .straightChance = 0.15,
               .sCurveChance = 0.8},
     .course = {.statics = 10,
                .movers = {BAR, BALL, GATE},
                .moverCount = 8,
                .pairs = 5,
                .behindBends = true,
                .minWindow = 0.38,
                .minPeriod = 1.7,
                .maxPeriod = 2.0}},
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

// The entries of the list now in `file` that the table does not make, each under the generated entry it
// follows there (the empty name: before every generated one). A hand-made level is one whose file has an
// empty "generator" block; a listed file with a generator block of its own came from a row that is gone, and
// is left out with a note.
std::map<std::string, std::vector<std::string>>
HandMadeEntries(const std::filesystem::path& levelsDir, const char* file, const std::vector<LevelRow>& rows) {
    std::map<std::string, std::vector<std::string>> kept;
    if (!std::filesystem::exists(levelsDir / file)) return kept;
    std::set<std::string> generated;
    for (const LevelRow& row : rows)
        generated.insert(std::string(row.name) + ".json");
    engine::DataReader listReader(std::string("levels/") + file);
    const std::optional<nlohmann::json> list = listReader.ReadFile(levelsDir / file);
    const nlohmann::json* entries =
        list && list->is_object() ? listReader.Array(*list, "", "levels") : nullptr;
    if (!entries) return kept;
    std::string after;
    for (const nlohmann::json& entry : *entries) {
        if (!entry.is_string()) continue;
        const std::string name = entry.get<std::string>();
        if (generated.count(name)) {
            after = name;
            continue;
        }
        engine::DataReader levelReader("levels/" + name);
        const std::optional<nlohmann::json> level = levelReader.ReadFile(levelsDir / name);
        const bool handMade =
            level && level->is_object() && (!level->contains("generator") || (*level)["generator"].empty());
        if (level && !handMade) {
            std::printf("levels/%s: made by a row no longer in the table; left out of %s\n", name.c_str(),
                        file);
            continue;
        }
        kept[after].push_back(name);
    }
    return kept;
}

// Whether, with the boat anywhere from its spawn to the finish line, the play camera shows the river a
// lead ahead of it (and half that), its line and SIDE either side of it: a lead of
// SightCheck::REQUIRED_SECONDS at top speed, plus the reach of an obstacle's parts and a unit to spare. The
// obstacles on the line and the finish line then come into view in time, which levelcheck measures.
bool KeepsSight(game::BezierSpline& river, const game::SightCheck& camera, const levelgen::BoatMotion& boat,
                const nlohmann::json& riverPath) {
    constexpr float APPROACH = 3.0f;
    constexpr float STEP = 1.0f;
    // Crossing obstacles stand up to this far beside the line (a boom's post).
    constexpr float SIDE = 2.0f;
    bool kept = river.FromJson(riverPath, "sight");
    if (kept) {
        river.CalculateArcLenghts(5 * river.ControlPointCount());
        const float length = river.GetAccurateDistance();
        const float finish = length - game::LevelLayout::FINISH_DISTANCE;
        const float lead = game::SightCheck::REQUIRED_SECONDS * static_cast<float>(boat.maxSpeed) + APPROACH;
        for (float at = game::LevelLayout::START_DISTANCE; kept && at < finish; at += STEP)
            for (const float ahead : {lead * 0.5f, lead}) {
                const float u = std::min(at + ahead, finish) / length;
                const glm::vec3 d = river.GetAccurateDirection(u);
                const glm::vec3 right = glm::normalize(glm::vec3(d.z, 0.0f, -d.x));
                for (const float side : {-SIDE, 0.0f, SIDE}) {
                    kept = kept && camera.InView(river, at, river.GetAccuratePoint(u) + right * side);
                }
            }
    }
    return kept;
}

// The level of `row`, written as `levelFile` (or with `verify` compared); nothing when its river or course
// cannot be made, else whether the file was written (or matched).
std::optional<bool> EmitLevel(engine::Engine& engine, const std::filesystem::path& levelsDir,
                              const LevelRow& row, const std::string& levelFile,
                              const levelgen::BoatMotion& boat,
                              const levelgen::RiverGenerator::SightRule& sight, bool verify) {
    std::optional<levelgen::GeneratedRiver> river =
        levelgen::RiverGenerator::Generate(row.name, row.seed, WithLayerWidth(row.river), sight);
    if (!river) return std::nullopt;
    const std::optional<levelgen::PlannedCourse> course = PlanCourse(engine, row, river->level, boat);
    if (!course) return std::nullopt;
    game::LevelFile& level = river->level;
    level.obstacles = course->obstacles;
    level.scenery = course->scenery;
    level.riverLayers = course->riverLayers;
    if (row.lesson && course->firstWaitFraction) {
        // Time freezes with the boat at top speed; released there it coasts its stop distance, and a
        // unit more keeps it clear of the waiting point.
        const double stopAt = *course->firstWaitFraction - (boat.StopDistance() + 1.0) / course->lineLength;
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
    if (row.breather) level.generator["breather"] = true;
    level.generator["tightestWindow"] = std::round(course->tightestWindow * 100.0) / 100.0;
    const bool written = Emit(levelsDir / levelFile, game::DataFile::Format(level.ToJson()), verify);
    std::printf("%-12s seed %-5u %6.1f units, tightest bend %5.1f, %2zu obstacles (%2zu crossing), "
                "tightest window %s, %d+%d draws\n",
                row.name, row.seed, river->analyticLength, river->tightestRadius, level.obstacles.size(),
                course->windows.size(),
                course->windows.empty() ? "  -   " : fmt::format("{:.2f} s", course->tightestWindow).c_str(),
                river->attempts, course->attempts);
    return written;
}

bool EmitList(engine::Engine& engine, const std::filesystem::path& levelsDir, const char* file,
              const char* name, const std::vector<LevelRow>& rows, const levelgen::BoatMotion& boat,
              const levelgen::RiverGenerator::SightRule& sight, bool verify) {
    bool ok = true;
    nlohmann::ordered_json list = {
        {"version", 1}, {"name", name}, {"levels", nlohmann::ordered_json::array()}};
    const std::map<std::string, std::vector<std::string>> handMade = HandMadeEntries(levelsDir, file, rows);
    const auto keepHandMadeAfter = [&](const std::string& entry) {
        const auto it = handMade.find(entry);
        if (it == handMade.end()) return;
        for (const std::string& kept : it->second) {
            list["levels"].push_back(kept);
            std::printf("%-12s hand-made, kept in %s\n", kept.c_str(), file);
        }
    };
    keepHandMadeAfter("");
    for (const LevelRow& row : rows) {
        const std::string levelFile = std::string(row.name) + ".json";
        const std::optional<bool> written = EmitLevel(engine, levelsDir, row, levelFile, boat, sight, verify);
        ok = written.value_or(false) && ok;
        if (written) list["levels"].push_back(levelFile);
        // Kept even when the row fails, so a failed run never drops a hand-made level from the list.
        keepHandMadeAfter(levelFile);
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
    const game::BoatTuning tuning = game::BoatTuning::Load(dataDir / game::GameScene::BOAT_TUNING_FILE,
                                                           game::GameScene::BOAT_TUNING_FILE);
    levelgen::BoatMotion boat;
    boat.maxSpeed = tuning.maxSpeed;
    boat.acceleration = tuning.acceleration;
    boat.deceleration = tuning.deceleration;
    boat.hullLength = tuning.hullLength;
    boat.hullWidth = tuning.hullWidth;
    // A headless engine holds each river while its course is planned, so places are measured by the game's
    // own path code.
    engine::Engine engine(true);
    const std::vector<game::CameraPreset> presets = game::CameraPreset::LoadFolder(dataDir / "cameras");
    const game::SightCheck camera(engine.ActiveScene(),
                                  presets.empty() ? game::CameraRig::BuiltInFraming() : presets.front());
    auto& sightRiver = engine.ActiveScene().CreateObject("SightRiver").AddComponent<game::BezierSpline>();
    const levelgen::RiverGenerator::SightRule sight = [&](const nlohmann::json& river) {
        return KeepsSight(sightRiver, camera, boat, river);
    };
    bool ok = EmitList(engine, levelsDir, "tutorial.json", "TutorialLevels", TUTORIALS, boat, sight, verify);
    ok = EmitList(engine, levelsDir, "main.json", "MainLevels", MAIN, boat, sight, verify) && ok;
    engine.Shutdown();
    if (verify && ok) std::printf("every level file matches its seed and parameters\n");
    return ok ? 0 : 1;
}
