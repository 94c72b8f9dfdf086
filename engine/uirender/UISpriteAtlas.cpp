/*
 * Maps sprite names to a texture id and a UV rectangle. AddSprite puts the texture in the shared
 * table and stores the id it gets back, which FindSprite later copies out; the constructor draws
 * and adds the built-in disc the same way.
 */
#include "engine/uirender/UISpriteAtlas.h"

#include "engine/render/PixelImage.h"
#include "engine/render/Texture.h"
#include "engine/uirender/UITextureTable.h"

#include <algorithm>
#include <cmath>

namespace engine {

UISpriteAtlas::UISpriteAtlas(UITextureTable& table) : textures(table) {
    AddSprite(CIRCLE, MakeCircle(256));
}

void UISpriteAtlas::AddSprite(std::string name, std::shared_ptr<Texture> texture, glm::vec4 uv) {
    if (!texture) return;
    SpriteFrame frame;
    frame.texture = textures.Add(std::move(texture));
    frame.uv = uv;
    // Replacing a name swaps only the frame; the old texture stays in the table under its id.
    sprites[std::move(name)] = frame;
}

bool UISpriteAtlas::FindSprite(std::string_view name, SpriteFrame& out) const {
    auto it = sprites.find(name);
    if (it == sprites.end()) return false;
    // On a miss, `out` is left untouched.
    out = it->second;
    return true;
}

std::shared_ptr<Texture> UISpriteAtlas::MakeCircle(int size) {
    size = std::max(size, 2);
    PixelImage image(size, size, {255, 255, 255, 0});
    const float radius = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const glm::vec2 p = glm::vec2(x, y) + 0.5f - radius;
            // Coverage of the texel by the disc, with a one-texel ramp at the rim.
            const float a = std::clamp(radius - glm::length(p) + 0.5f, 0.0f, 1.0f);
            // Transparent texels stay white too, so linear filtering at the rim blends in no dark
            // colour.
            image.Set(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255.0f))});
        }
    auto texture = std::make_shared<Texture>(std::move(image), "UI circle");
    texture->SetFilter(Texture::Filter::Linear);
    return texture;
}

} // namespace engine
