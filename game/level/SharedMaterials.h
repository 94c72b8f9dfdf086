// Named materials shared by everything drawn with them, made on first request with a plain default look.
// One set serves a level's river layers, obstacles and scenery, so recolouring one material (a visual preset
// does) recolours every surface that uses it. Set() replaces a material, for a caller that owns its own.
// Peers: ModelKit (obstacle and scenery looks), RiverMeshes (river layers and the track ribbon).
#pragma once

#include "engine/render/Material.h"

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class SceneObject;
}

namespace game {

class SharedMaterials {
public:
    // The river surface before the boat has swept it, the swept track behind the boat, the banks, the ground
    // beyond them; scenery pieces (and obstacles, one material per kind, ObstacleKinds::MaterialName) draw
    // with vertex colours under a white main colour.
    static constexpr const char* DIRT_WATER = "DirtWater";
    static constexpr const char* WATER = "Water";
    static constexpr const char* SAND = "Sand";
    static constexpr const char* GROUND = "Ground";
    static constexpr const char* SCENERY = "Scenery";
    // What a visual preset recolours besides: the shipped obstacle and trash models (their vertex colours
    // under the preset's tint texture), the blob shadows under scenery pieces, and the models' foliage and
    // rock. The names of the models' own material slots, where they share one.
    static constexpr const char* OBSTACLES = "Obstacles";
    static constexpr const char* TRASH = "Trash";
    static constexpr const char* SHADOW = "Shadow";
    static constexpr const char* FOLIAGE = "Foliage";
    static constexpr const char* ROCK = "Rock";

    // The material called `name`; a name not met before gets a new one with the default look for that
    // name (the water shader for the two waters, lit and white otherwise).
    std::shared_ptr<engine::Material> Get(std::string_view name);
    void Set(std::string_view name, std::shared_ptr<engine::Material> material);
    bool Has(std::string_view name) const { return materials.find(name) != materials.end(); }

    static std::shared_ptr<engine::Material> MakeDefault(std::string_view name);
    // Every renderer below `root` (itself included) drawing with `from` draws with `to` instead.
    static void Retarget(engine::SceneObject& root, const engine::Material* from,
                         const std::shared_ptr<engine::Material>& to);

private:
    std::map<std::string, std::shared_ptr<engine::Material>, std::less<>> materials;
};

} // namespace game
