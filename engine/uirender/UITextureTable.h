// The textures the UI names by number: font atlases and sprite textures get an id here, the UI carries it in
// GlyphInfo, SpriteFrame and its draw runs, and UIRenderPass turns it back into the texture to bind. Ids
// start at 1 (0 is the UI's "no texture"); a texture keeps its id and stays alive as long as the table does.
// Peers: UIFontMetrics and UISpriteAtlas add to it, UIRenderPass reads it.
#pragma once

#include <memory>
#include <vector>

namespace engine {

class Texture;

class UITextureTable {
public:
    // The id of `texture`, added on first use; 0 for null.
    int Add(std::shared_ptr<Texture> texture);
    // The texture of `id`; null for 0 and for ids the table never gave out.
    const std::shared_ptr<Texture>& Find(int id) const;
    std::size_t Count() const { return textures.size(); }

private:
    std::vector<std::shared_ptr<Texture>> textures; // id - 1
    std::shared_ptr<Texture> none;
};

} // namespace engine
