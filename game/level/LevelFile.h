// One level as stored in a data file below data/levels/, and the template that builds it. The file holds:
//   "version"       1
//   "name"          the level's name (the name of its root object)
//   "generator"     the seed and parameters the level was generated from; {} for a hand-made level
//   "river"         the river's BezierSpline (points, modes, loop false), in the level's frame
//   "finishCircle"  the finish circle's BezierSpline (loop true), in the frame of the "FinishCircle" marker,
//                   which the level layout moves beside the river's end
//   "trackFrom"     optional, 0 to 1: where the track ribbon on the river starts
//   "obstacles", "scenery", "riverLayers"  optional arrays, read by the parts of the game that fill them
// The template builds the tree the level layout expects: a root with LevelLayout (and LevelSource), children
// "Trash", "Start", "Finish", "FinishCircle" (holding "Circle", the finish path), "Visual" and "River" (the
// river path). A file that is missing or malformed gives one error naming the file and the field, and no
// level: its list entry counts as missing.
#pragma once

#include "engine/core/Template.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class LevelFile {
public:
    static constexpr int kFormatVersion = 1;

    std::string name;
    nlohmann::json generator = nlohmann::json::object();
    nlohmann::json river;
    nlohmann::json finishCircle;
    float trackFrom = 0.0f; // length fraction of the river
    // Accepted and kept as they are until the obstacles, scenery and river layers are built from them.
    nlohmann::json obstacles = nlohmann::json::array();
    nlohmann::json scenery = nlohmann::json::array();
    nlohmann::json riverLayers = nlohmann::json::array();

    bool operator==(const LevelFile&) const = default;

    // The file's form, members in the order above.
    nlohmann::ordered_json ToJson() const;
    // The level, or nothing after one error "shown: field: problem" on the first problem found.
    static std::optional<LevelFile> FromJson(const nlohmann::json& root, std::string_view shown);
    static std::optional<LevelFile> Load(const std::filesystem::path& file, std::string_view shown);
    bool Save(const std::filesystem::path& file, std::string_view shown) const;

    // The template of the level; `source` is recorded on the root's LevelSource.
    engine::Template MakeTemplate(std::string source = "") const;
    // The level file `file` (a path below `dataDir`, "levels/main_01.json") as a template; an invalid
    // template, after one error, when the file does not load.
    static engine::Template LoadTemplate(const std::filesystem::path& dataDir, const std::string& file);
};

} // namespace game
