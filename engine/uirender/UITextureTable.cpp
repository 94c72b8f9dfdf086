/*
 * Stores textures in a vector that is only appended to, so id n stays at slot n - 1.
 */
#include "engine/uirender/UITextureTable.h"

#include "engine/render/Texture.h"

#include <algorithm>

namespace engine {

int UITextureTable::Add(std::shared_ptr<Texture> texture) {
    if (!texture) return 0;
    // Compares pointers, not pixels: the same texture object added twice gets one id.
    auto it = std::find(textures.begin(), textures.end(), texture);
    if (it == textures.end()) it = textures.insert(textures.end(), std::move(texture));
    return static_cast<int>(it - textures.begin()) + 1;
}

const std::shared_ptr<Texture>& UITextureTable::Find(int id) const {
    if (id <= 0 || static_cast<std::size_t>(id) > textures.size()) return none;
    return textures[static_cast<std::size_t>(id) - 1];
}

} // namespace engine
