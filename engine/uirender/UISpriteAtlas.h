// Sprites by name for UI images, each a texture (or part of one) from the UI texture table. Built in:
// "circle", a white disc with a soft one-texel rim, for dots and round badges that take a tint. Images that
// name a sprite the atlas lacks draw as plain (possibly rounded) rectangles; UIBatch warns once. Peers:
// PointerRouter (SetSpriteAtlas), UITextureTable.
#pragma once

#include "engine/ui/SpriteAtlas.h"

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Texture;
class UITextureTable;

class UISpriteAtlas : public SpriteAtlas {
public:
    static constexpr const char* CIRCLE = "circle";
    // The whole texture, upright: the top-left corner has v = 1 (texture coordinates run up from the bottom).
    static constexpr glm::vec4 WHOLE_TEXTURE{0.0f, 1.0f, 1.0f, 0.0f};

    // Adds the built-in sprites.
    explicit UISpriteAtlas(UITextureTable& textures);

    // Adds or replaces a sprite; `uv` as in SpriteFrame (top-left corner, then bottom-right). A null texture
    // is refused.
    void AddSprite(std::string name, std::shared_ptr<Texture> texture, glm::vec4 uv = WHOLE_TEXTURE);
    bool FindSprite(std::string_view name, SpriteFrame& out) const override;
    std::size_t SpriteCount() const { return sprites.size(); }

    // A white disc filling a `size`-texel square, transparent outside.
    static std::shared_ptr<Texture> MakeCircle(int size);

private:
    UITextureTable& textures;
    std::map<std::string, SpriteFrame, std::less<>> sprites;
};

} // namespace engine
