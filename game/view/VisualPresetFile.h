// Reads the visual presets from data: the list presets/presets.json names the preset files in rotation order
// ({"version": 1, "presets": ["meadow.json", ...]}, plain file names beside the list), and each file holds
// one preset:
//
//     {"version": 1,
//      "groundColor": "#74bf4e", "waterColor": ..., "dirtWaterColor": ..., "shadowColor": ..., "sandColor":
//      ..., "foliageColor": ..., "rockColor": ..., "skyTopColor": ..., "skyBottomColor": ...,
//      "obstaclesTint": "#ffffff", "trashTint": "#ffffff",
//      "scenery": {"Tree": {"pieces": ["pine"], "randomize": true,
//                           "motions": [{"node": "Blades", "type": "ConstantRotation", "rotation": [0, 0,
//                           90]}]},
//                  "Small": ..., "Medium": ..., "Large": ..., "Start": ...}}
//
// Colours are "#rrggbb" or "#rrggbbaa". A slot type the preset leaves out has no template (its slots
// disappear). A motion puts one prop motion (BuoyAnimator, Billboard, ConstantHover, ConstantRotation,
// UpdateRotation, with their fields) on every node of that name in the slot's pieces. A file that is missing
// or has a bad field is reported ("presets/snow.json: scenery.Tree.pieces[0]: ...; the preset is left out")
// and left out; the others load.
// Peers: SceneryRegistry makes the slot templates; GameScene hands the presets to the VisualController.
#pragma once

#include "game/view/VisualPreset.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class SceneryRegistry;

class VisualPresetFile {
public:
    static constexpr int VERSION = 1;
    // Below the data folder.
    static constexpr const char* LIST_FILE = "presets/presets.json";

    // The presets of the list under `dataDir`, in its order, without the ones that failed.
    static std::vector<VisualPreset> LoadList(const std::filesystem::path& dataDir,
                                              const SceneryRegistry& scenery);
    // One preset file; `where` names it in the log (a path below the data folder).
    static std::optional<VisualPreset> Load(const std::filesystem::path& file, std::string_view where,
                                            const SceneryRegistry& scenery);
    static std::optional<VisualPreset> FromJson(const nlohmann::json& json, std::string_view where,
                                                const SceneryRegistry& scenery);
};

} // namespace game
