// Where images find their sprites: UISpriteAtlas (engine/uirender) implements it over the renderer's
// textures; headless runs have none and images draw as plain (possibly rounded) rectangles.
#pragma once

#include <glm/glm.hpp>
#include <string_view>

namespace engine {

struct SpriteFrame {
    int texture = 0; // the renderer's texture id; 0 is no texture
    glm::vec4 uv{0.0f, 0.0f, 1.0f,
                 1.0f}; // u, v of the sprite's top-left corner, then of its bottom-right corner
};

class SpriteAtlas {
public:
    virtual ~SpriteAtlas() = default;
    // False when no sprite has that name.
    virtual bool FindSprite(std::string_view name, SpriteFrame& out) const = 0;
};

} // namespace engine
