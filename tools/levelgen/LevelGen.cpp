// levelgen: writes the shipped rivers (data/levels/) from their seeds and parameters, with the two level
// lists.
//
//     levelgen DATA_DIR            writes DATA_DIR/levels/*.json
//     levelgen --verify DATA_DIR   regenerates in memory and fails when a file differs from what it would
//     write
//
// Each level file carries its seed and parameters in its "generator" block, so a change to the generator or
// the table below shows up as a diff of the files. To add a level, add a row to the table (a new seed, its
// parameters) and run the generator; to retune one, change its row and regenerate.
#include "tools/levelgen/RiverGenerator.h"

#include "game/level/RiverMeshes.h"
#include "game/util/DataFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct LevelRow {
    const char* name;
    std::uint32_t seed;
    levelgen::RiverParams params;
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

// Tutorials: gentle, wide bends, 10 to 15 s of driving at top speed. Main levels: lengths rising from 100
// to 200 units with a dip for breathing room, bends tightening and turning further, more S-curves.
const std::vector<LevelRow> kTutorials = {
    {"tutorial_01", 1101, Params(90.0, 30.0, 50.0, 45.0, 0.5, 0.3)},
    {"tutorial_02", 1202, Params(105.0, 24.0, 45.0, 60.0, 0.45, 0.4)},
    {"tutorial_03", 1303, Params(120.0, 20.0, 40.0, 75.0, 0.4, 0.5)},
};
const std::vector<LevelRow> kMain = {
    {"main_01", 2101, Params(100.0, 18.0, 40.0, 70.0, 0.4, 0.5)},
    {"main_02", 2202, Params(115.0, 16.0, 38.0, 80.0, 0.35, 0.5)},
    {"main_03", 2303, Params(130.0, 15.0, 36.0, 90.0, 0.35, 0.55)},
    {"main_04", 2404, Params(122.0, 15.0, 34.0, 90.0, 0.3, 0.65)},
    {"main_05", 2505, Params(145.0, 14.0, 34.0, 100.0, 0.3, 0.55)},
    {"main_06", 2606, Params(165.0, 13.0, 32.0, 110.0, 0.3, 0.6)},
    {"main_07", 2707, Params(180.0, 12.0, 32.0, 120.0, 0.25, 0.6)},
    {"main_08", 2808, Params(200.0, 12.0, 30.0, 120.0, 0.25, 0.7)},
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

bool EmitList(const std::filesystem::path& levelsDir, const char* file, const char* name,
              const std::vector<LevelRow>& rows, bool verify) {
    bool ok = true;
    nlohmann::ordered_json list = {
        {"version", 1}, {"name", name}, {"levels", nlohmann::ordered_json::array()}};
    for (const LevelRow& row : rows) {
        const std::optional<levelgen::GeneratedRiver> river =
            levelgen::RiverGenerator::Generate(row.name, row.seed, row.params);
        if (!river) {
            ok = false;
            continue;
        }
        const std::string levelFile = std::string(row.name) + ".json";
        ok = Emit(levelsDir / levelFile, game::DataFile::Format(river->level.ToJson()), verify) && ok;
        list["levels"].push_back(levelFile);
        std::printf("%-12s seed %-5u %6.1f units, tightest bend radius %5.1f, %d draw%s\n", row.name,
                    row.seed, river->analyticLength, river->tightestRadius, river->attempts,
                    river->attempts == 1 ? "" : "s");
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
    bool ok = EmitList(levelsDir, "tutorial.json", "TutorialLevels", kTutorials, verify);
    ok = EmitList(levelsDir, "main.json", "MainLevels", kMain, verify) && ok;
    if (verify && ok) std::printf("every level file matches its seed and parameters\n");
    return ok ? 0 : 1;
}
