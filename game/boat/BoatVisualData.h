// One boat skin, read from its file in data/skins/ (one file per skin, named after it): the model the boat
// wears, an optional texture for that model, the colours the skin's particle systems take, how its icon is
// framed and, once drawn, the icon itself, and the names of its sounds. The unlock system's items are skins
// and are known by `name`, the file's name without ".json".
//
//     {"version": 1, "model": "boat_tug", "colors": ["red", "#f6f3ec"],
//      "icon": {"view": [0.85, 0.7, 1.0], "background": "#bfe3f2"}, "crash": "crash_wood.json"}
//
// A file that cannot be read, or with a member that is wrong, logs one error naming the file and member and
// gives no skin; the game goes on with the others.
// Peers: BoatVisual::ApplyVisual wears it and hands it to BoatAudio; the unlock system lists it; the skin
// icons fill `icon`; UpdateParticleColors reads `colors`.
#pragma once

#include "engine/core/Template.h"
#include "engine/data/FileSource.h"

#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class ModelLibrary;
class Texture;
} // namespace engine

namespace game {

class BoatVisualData {
public:
    static constexpr int FORMAT_VERSION = 1;

    std::string name;                         // the asset's name: its file's name without ".json"
    engine::Template prefabBoat;              // the skin's model; invalid: the boat keeps its model
    std::string modelName;                    // the model file prefabBoat is built from, "" for none
    std::shared_ptr<engine::Texture> texture; // replaces the model's "_MainTex"; null: none
    // The picture of the skin for the customize screen, drawn from the model by SkinIcons; null until then.
    std::shared_ptr<engine::Texture> icon;
    glm::vec3 iconView{0.85f, 0.7f, 1.0f};            // from the model towards the icon's eye, +Z the bow
    glm::vec4 iconBackground{0.0f, 0.0f, 0.0f, 0.0f}; // transparent unless the file gives a colour
    std::vector<glm::vec4> colors;                    // colours for the skin's particle systems
    // Sound effect files in data/sounds/ ("boat_tug_loop.json"), played by BoatAudio; empty: the skin is
    // silent at that event.
    std::string swimLoop;
    std::string stopSwiming;
    std::string startSwiming;
    std::string crash;

    // "[BoatVisualData]: {name(<name>)}".
    std::string ToString() const;
    // Puts this skin on the boat through the registry's visual controller; nothing without one. Defined
    // with the visual controller.
    void Apply() const;

    // The skin of one file; nothing (after one error naming the file and member) when it is broken. The
    // model comes from `models`; with none, only the model's name is kept.
    static std::optional<BoatVisualData>
    Load(const std::filesystem::path& file, std::string_view shown, engine::ModelLibrary* models,
         const engine::FileSource& source = engine::FileSource::Platform());
    static std::optional<BoatVisualData>
    Parse(std::string_view text, std::string_view name, std::string_view shown, engine::ModelLibrary* models,
          const std::filesystem::path& folder = {},
          const engine::FileSource& source = engine::FileSource::Platform());
    // Every "*.json" skin of the folder, sorted by name; broken ones are reported and left out.
    static std::vector<std::shared_ptr<BoatVisualData>>
    LoadFolder(const std::filesystem::path& folder, engine::ModelLibrary* models,
               const engine::FileSource& source = engine::FileSource::Platform());
};

} // namespace game
