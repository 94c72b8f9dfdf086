// A colour theme of the world: the tint textures of the obstacles and of the trash, the colours of the
// ground, water, dirty water, shadow and sand materials (and of the models' foliage and rock, and the sky),
// and a scenery template for each slot type. The visual controller applies one per loaded level. Presets
// are data (data/presets, read by VisualPresetFile).
// Peers: VisualController applies it; EnvironmentModule slots are replaced by its templates.
#pragma once

#include "engine/core/Template.h"
#include "game/level/EnvironmentModule.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {
class Texture;
}

namespace game {

class VisualPreset {
public:
    // The named texels of `obstaclesTexture`.
    enum class Colors : int { WaterMain = 0, WaterDarker = 1, WaterSides = 2 };
    // Edge of the tint textures, in texels; every texel but the named ones holds the tint, which is what the
    // models (texture coordinates (0, 0)) are drawn with.
    static constexpr int TEXTURE_SIZE = 16;

    std::string name;
    std::shared_ptr<engine::Texture> obstaclesTexture;
    std::shared_ptr<engine::Texture> trashTexture;
    glm::vec4 groundColor{1.0f};
    glm::vec4 waterColor{1.0f};
    glm::vec4 dirtWaterColor{1.0f};
    glm::vec4 shadowColor{1.0f};
    glm::vec4 sandColor{1.0f};
    // The models' foliage and rock slots.
    glm::vec4 foliageColor{1.0f};
    glm::vec4 rockColor{1.0f};
    // The main camera's sky gradient; the fog fades to its bottom colour.
    glm::vec4 skyTopColor{0.36f, 0.62f, 0.92f, 1.0f};
    glm::vec4 skyBottomColor{0.78f, 0.9f, 0.98f, 1.0f};
    // May be invalid: slots of that type then disappear.
    engine::Template treePrefab;
    engine::Template smallPrefab;
    engine::Template mediumPrefab;
    engine::Template largePrefab;
    engine::Template startPrefab;

    const engine::Template& PrefabFor(EnvironmentModule::TYPE type) const;

    // The texel of `obstaclesTexture` that holds `color`; white, with the log line "Not readable", when
    // there is no texture.
    glm::vec4 GetTextureColor(Colors color) const;
    // Texel position (x, y from the lower-left corner) of a named colour; (0, 0) for any other value.
    static glm::ivec2 GetPixelFromColor(Colors color);
    // A TEXTURE_SIZE square of `tint` with the named texels set.
    static std::shared_ptr<engine::Texture> MakeTintTexture(glm::vec4 tint, glm::vec4 waterMain,
                                                            glm::vec4 waterDarker, glm::vec4 waterSides,
                                                            std::string name);

    // Applies this preset through the scene's visual controller (the registry's), if there is one.
    void Apply() const;
};

} // namespace game
