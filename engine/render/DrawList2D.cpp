/*
 * Collects a frame's 2D quads with the textures and clip rectangles they refer to by index. The
 * Add functions end in Add, which stamps the quad with the clip on top of the stack, so PushClip
 * must come before the quads it should limit. Text is laid out first and then turned into one quad
 * per visible glyph. Clear starts the next frame and makes earlier texture and clip indices stale.
 */
#include "engine/render/DrawList2D.h"

#include "engine/render/Font.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace engine {

// Entry 0 stands for the whole view and has to exist from the start, because quads use clip 0 by
// default.
DrawList2D::DrawList2D() : clips(1) {}

void DrawList2D::Clear() {
    quads.clear();
    textures.clear();
    // Keeps entry 0 while dropping the rest; emptying the stack below stops an unmatched PushClip
    // from reaching into the next frame.
    clips.resize(1);
    clipStack.clear();
}

// Compares pointers, so two textures with equal content get separate entries.
int DrawList2D::TextureIndex(const std::shared_ptr<Texture>& texture) {
    if (!texture) return -1;
    for (std::size_t i = 0; i < textures.size(); ++i)
        if (textures[i] == texture) return static_cast<int>(i);
    textures.push_back(texture);
    return static_cast<int>(textures.size()) - 1;
}

// Overwrites any clip the caller put in the quad. The returned reference allows further changes,
// but only until the next quad is added, which may move the storage.
Quad2D& DrawList2D::Add(const Quad2D& quad) {
    Quad2D& q = quads.emplace_back(quad);
    q.clip = CurrentClip();
    return q;
}

Quad2D& DrawList2D::AddRect(glm::vec2 position, glm::vec2 size, glm::vec4 color, float cornerRadius) {
    Quad2D q;
    q.position = position;
    q.size = size;
    q.color = color;
    q.cornerRadius = cornerRadius;
    return Add(q);
}

Quad2D& DrawList2D::AddImage(const std::shared_ptr<Texture>& texture, glm::vec2 position, glm::vec2 size,
                             glm::vec4 color) {
    Quad2D q;
    q.position = position;
    q.size = size;
    q.color = color;
    q.texture = TextureIndex(texture);
    return Add(q);
}

void DrawList2D::PushClip(glm::vec2 position, glm::vec2 size) {
    glm::vec2 lo = position, hi = position + glm::max(size, glm::vec2(0.0f));
    // Clip 0 is skipped because its stored rectangle is empty and intersecting with it would hide
    // everything. Otherwise the overlap remains: inside a clip at 10 of size 100, pushing one at
    // 50 of size 100 leaves 50 to 110, size 60.
    if (const int current = CurrentClip(); current != 0) {
        lo = glm::max(lo, clips[current].position);
        hi = glm::min(hi, clips[current].position + clips[current].size);
    }
    // Rectangles that don't overlap give a size of zero instead of a negative one.
    const ClipRect2D rect{lo, glm::max(hi - lo, glm::vec2(0.0f))};
    // Sibling masks with the same rectangle share one clip, so their quads can share a run.
    int index = -1;
    for (std::size_t i = 1; i < clips.size(); ++i)
        if (clips[i].position == rect.position && clips[i].size == rect.size) index = static_cast<int>(i);
    if (index < 0) {
        clips.push_back(rect);
        index = static_cast<int>(clips.size()) - 1;
    }
    clipStack.push_back(index);
}

void DrawList2D::PopClip() {
    // A pop without a matching push does nothing.
    if (!clipStack.empty()) clipStack.pop_back();
}

void DrawList2D::AddText(const Font& font, const TextLayout& layout, glm::vec2 origin, const TextLook& look) {
    const float size = layout.FontSize();
    if (size <= 0.0f || layout.Glyphs().empty()) return;
    const int atlas = TextureIndex(font.Atlas());
    // Divides distance units per em by pixels per em, giving units per pixel: larger text gets a
    // smaller spread.
    const float spread = font.DistanceUnitsPerEm() / size;
    // The baked distance runs out at the glyph's padding; a wider outline would be cut square.
    const float outline = std::min(look.outlineWidth, font.MaxOutline() * size);
    for (const TextLayout::PlacedGlyph& g : layout.Glyphs()) {
        const Font::Glyph* glyph = font.FindGlyph(g.codepoint);
        // Characters without a glyph or without any area, such as spaces, need no quad; the layout
        // has already placed the pens of those after them.
        if (!glyph || glyph->size.x <= 0.0f || glyph->size.y <= 0.0f) continue;
        Quad2D q;
        q.kind = QuadKind2D::Glyph;
        q.position = origin + g.pen + glyph->offset * size;
        q.size = glyph->size * size;
        q.color = look.color;
        q.texture = atlas;
        q.uvMin = glyph->uvMin;
        q.uvMax = glyph->uvMax;
        q.outlineWidth = std::max(outline, 0.0f);
        q.outlineColor = look.outlineColor;
        q.glyphSpread = spread;
        Add(q);
    }
}

void DrawList2D::AddText(const Font& font, std::string_view text, const TextSettings& settings,
                         glm::vec2 origin, const TextLook& look) {
    scratch.Build(font, text, settings);
    AddText(font, scratch, origin, look);
}

} // namespace engine
