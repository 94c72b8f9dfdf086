/*
 * Maps a preset's scenery types to templates and its named water colours to fixed texels of the
 * obstacles texture. GetPixelFromColor is the single table of those places: GetTextureColor reads
 * through it and MakeTintTexture writes through it, so both agree on where a colour lies. Apply
 * hands the preset to the registry's controller, which keeps a pointer to it.
 */
#include "game/view/VisualPreset.h"

#include "engine/core/Log.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Texture.h"
#include "game/core/StaticHelper.h"
#include "game/view/VisualController.h"

namespace game {

const engine::Template& VisualPreset::PrefabFor(EnvironmentModule::TYPE type) const {
    // Static, so that the returned reference stays valid; ReplaceScenery tests IsValid before
    // using it.
    static const engine::Template NONE;
    switch (type) {
    case EnvironmentModule::TYPE::Tree:
        return treePrefab;
    case EnvironmentModule::TYPE::Small:
        return smallPrefab;
    case EnvironmentModule::TYPE::Medium:
        return mediumPrefab;
    case EnvironmentModule::TYPE::Large:
        return largePrefab;
    case EnvironmentModule::TYPE::Start:
        return startPrefab;
    }
    return NONE;
}

glm::ivec2 VisualPreset::GetPixelFromColor(Colors color) {
    switch (color) {
    case Colors::WaterMain:
        return {3, 15};
    case Colors::WaterDarker:
        return {2, 15};
    case Colors::WaterSides:
        return {5, 14};
    }
    return {0, 0};
}

glm::vec4 VisualPreset::GetTextureColor(Colors color) const {
    const glm::ivec2 texel = GetPixelFromColor(color);
    // Only the upper bounds need a test, as the table holds no negative texel. WaterMain at {3,
    // 15} needs a texture at least 4 wide and 16 high; a smaller or absent one yields white.
    if (!obstaclesTexture || texel.x >= obstaclesTexture->Width() || texel.y >= obstaclesTexture->Height()) {
        engine::Log::Info("Not readable");
        return glm::vec4(1.0f);
    }
    return obstaclesTexture->TexelFromBottom(texel.x, texel.y);
}

std::shared_ptr<engine::Texture> VisualPreset::MakeTintTexture(glm::vec4 tint, glm::vec4 waterMain,
                                                               glm::vec4 waterDarker, glm::vec4 waterSides,
                                                               std::string name) {
    engine::PixelImage image(TEXTURE_SIZE, TEXTURE_SIZE);
    const auto put = [&image](glm::ivec2 at, glm::vec4 color) {
        // Clamping keeps the value within a byte, and rounding precedes the cast because the cast
        // truncates: 0.999 gives 254.7, stored as 255 rather than 254.
        const glm::vec4 scaled = glm::round(glm::clamp(color, 0.0f, 1.0f) * 255.0f);
        // Rows are stored from the top; the named texels count from the bottom.
        image.Set(at.x, TEXTURE_SIZE - 1 - at.y, glm::u8vec4(scaled));
    };
    for (int y = 0; y < TEXTURE_SIZE; ++y)
        for (int x = 0; x < TEXTURE_SIZE; ++x)
            put({x, y}, tint);
    // The water texels are written after the fill, which would otherwise cover them with the tint.
    put(GetPixelFromColor(Colors::WaterMain), waterMain);
    put(GetPixelFromColor(Colors::WaterDarker), waterDarker);
    put(GetPixelFromColor(Colors::WaterSides), waterSides);
    return std::make_shared<engine::Texture>(std::move(image), std::move(name));
}

void VisualPreset::Apply() const {
    if (VisualController* controller = StaticHelper::visualController) controller->ApplyVisual(*this);
}

} // namespace game
