// One level as stored in a data file below data/levels/, and the template that builds it. The file holds:
//   "version"       1
//   "name"          the level's name (the name of its root object)
//   "generator"     the seed and parameters the level was generated from; {} for a hand-made level
//   "river"         the river's BezierSpline (points, modes, loop false), in the level's frame
//   "finishCircle"  the finish circle's BezierSpline (loop true), in the frame of the "FinishCircle" marker,
//                   which the level layout moves beside the river's end
//   "trackFrom"     optional, 0 to 1: where the track ribbon on the river starts
//   "obstacles"     optional: the obstacles on the river, each an ObstacleParams object plus its place "at",
//                   the length fraction 0..1 along the river (required):
//                     {"type": "rotating_bar", "at": 0.42, "offset": 1.2, "rotation": 0, "scale": 1,
//                      "delay": 0.5, "anims": [{"action": "LocalRotate", "duration": 3, "value": [0, 360, 0],
//                      "ease": "Linear"}]}
//                   "offset" is world units right of the centre line (the boat drives on it), "rotation"
//                   degrees from the river's heading; only "type" and "at" are required (ObstacleKinds names
//                   the types)
//   "scenery"       optional: scenery slots beside the river (EnvironmentModule), each
//                     {"slot": "Tree", "at": 0.3, "offset": -8, "rotation": 0, "pieces": ["pine"],
//                      "randomize": true}
//                   "slot" is Tree, Small, Medium, Large or Start (the visual preset's template that may
//                   replace it); "pieces" the SceneryPieces the slot may show (none: the slot type's
//                   defaults); "at", "offset" and "rotation" place it as they place an obstacle; "at" and
//                   "slot" are required
//   "riverLayers"   optional: the river's layers, replacing the default water, banks and ground (RiverMeshes)
//                   on the river and the finish circle; empty or absent: the defaults. Each
//                     {"name": "Water", "radius": 2.6, "height": 0, "material": "DirtWater"}
//                   narrowest first; "material" is DirtWater, Water, Sand or Ground; "height" -1..1
//   "lesson"        optional: the release-to-stop lesson of a teaching level (Tutorial), {"stopAt": 0.18},
//                   the length fraction of the river where time freezes and the player is told to let go
// The template builds the tree the level layout expects: a root with LevelLayout (and LevelSource), children
// "Trash", "Start", "Finish", "FinishCircle" (holding "Circle", the finish path), "Visual" and "River" (the
// river path); with a lesson a child "Tutorial" carrying it; with obstacles a child "Obstacles" holding them,
// with scenery a child "Scenery" holding the slots, both placed along the river (its arc-length table is
// built for that, as the layout builds it). A file that is missing or malformed gives one error naming the
// file and the field, and no level: its list entry counts as missing. An obstacle, scenery slot or river
// layer that cannot be read (an unknown type, a bad field) gives one error naming the file and the field, and
// only that entry is left out.
#pragma once

#include "engine/core/Template.h"
#include "engine/data/FileSource.h"
#include "game/level/EnvironmentModule.h"
#include "game/level/ObstacleParams.h"
#include "game/level/RiverMeshes.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class ObstacleRegistry;
class SceneryRegistry;

class LevelFile {
public:
    static constexpr int FORMAT_VERSION = 1;
    // Bounds that keep one level's memory and frame time within a phone's means; a file past any of them is
    // left out with an error naming the member. Shipped levels stay far below them.
    static constexpr int MAX_CURVES = 512;
    static constexpr double MAX_PATH_EXTENT = 5000.0; // world units along the control points
    static constexpr std::size_t MAX_OBSTACLES = 1000;
    static constexpr std::size_t MAX_SCENERY = 4000;
    static constexpr std::size_t MAX_RIVER_LAYERS = 16;

    struct PlacedObstacle {
        float at = 0.0f; // length fraction of the river
        ObstacleParams params;
        bool operator==(const PlacedObstacle&) const = default;
    };
    struct SceneSlot {
        EnvironmentModule::TYPE slot = EnvironmentModule::TYPE::Tree;
        float at = 0.0f;                 // length fraction of the river
        float offset = 0.0f;             // world units right of the centre line
        float rotation = 0.0f;           // degrees about up from the river's heading
        std::vector<std::string> pieces; // empty: the slot type's defaults
        bool randomize = true;
        bool operator==(const SceneSlot&) const = default;
    };
    // What the template builds the obstacles and scenery with; a null registry is made with the game's kinds
    // and pieces, drawn as their placeholders.
    struct Builders {
        std::shared_ptr<const ObstacleRegistry> obstacles;
        std::shared_ptr<const SceneryRegistry> scenery;
    };

    std::string name;
    nlohmann::json generator = nlohmann::json::object();
    nlohmann::json river;
    nlohmann::json finishCircle;
    float trackFrom = 0.0f; // length fraction of the river
    std::vector<PlacedObstacle> obstacles;
    std::vector<SceneSlot> scenery;
    std::vector<RiverLayer> riverLayers; // empty: the default layers
    std::optional<double> lessonStopAt;  // length fraction of the release-to-stop lesson; none: no lesson

    bool operator==(const LevelFile&) const = default;

    // The file's form, members in the order above.
    nlohmann::ordered_json ToJson() const;
    // The level, or nothing after one error "shown: field: problem" on the first problem found.
    static std::optional<LevelFile> FromJson(const nlohmann::json& root, std::string_view shown);
    static std::optional<LevelFile> Load(const std::filesystem::path& file, std::string_view shown,
                                         const engine::FileSource& source = engine::FileSource::Platform());
    bool Save(const std::filesystem::path& file, std::string_view shown) const;

    // The template of the level; `source` is recorded on the root's LevelSource.
    engine::Template MakeTemplate(std::string source = "", Builders builders = {}) const;
    // The level file `file` (a path below `dataDir`, "levels/main_01.json") as a template; an invalid
    // template, after one error, when the file does not load.
    static engine::Template LoadTemplate(const std::filesystem::path& dataDir, const std::string& file,
                                         const Builders& builders = {});
};

} // namespace game
