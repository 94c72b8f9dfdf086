#include "engine/uirender/UIFontMetrics.h"

#include "engine/render/Font.h"
#include "engine/uirender/UITextureTable.h"

#include <algorithm>

namespace engine {

int UIFontMetrics::AddFont(std::string name, std::shared_ptr<const Font> font) {
    if (!font) return -1;
    const int texture = textures.Add(font->Atlas());
    for (std::size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i].name == name) {
            fonts[i].font = std::move(font);
            fonts[i].texture = texture;
            return static_cast<int>(i);
        }
    fonts.push_back({std::move(name), std::move(font), texture});
    return static_cast<int>(fonts.size()) - 1;
}

const UIFontMetrics::Entry* UIFontMetrics::At(int id) const {
    if (fonts.empty()) return nullptr;
    // An id from another set of metrics, or a stale one, reads as the default font rather than failing.
    if (id < 0 || static_cast<std::size_t>(id) >= fonts.size()) return &fonts.front();
    return &fonts[static_cast<std::size_t>(id)];
}

const Font* UIFontMetrics::GetFont(int id) const {
    const Entry* e = At(id);
    return e ? e->font.get() : nullptr;
}

int UIFontMetrics::AtlasTexture(int id) const {
    const Entry* e = At(id);
    return e ? e->texture : 0;
}

int UIFontMetrics::FindFont(std::string_view name) const {
    for (std::size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i].name == name) return static_cast<int>(i);
    return 0;
}

float UIFontMetrics::LineHeight(int font, float size) const {
    const Entry* e = At(font);
    return e ? e->font->LineHeight() * size : fallback.LineHeight(0, size);
}

float UIFontMetrics::Ascent(int font, float size) const {
    const Entry* e = At(font);
    return e ? e->font->Ascent() * size : fallback.Ascent(0, size);
}

GlyphInfo UIFontMetrics::Glyph(int font, char32_t codePoint, float size) const {
    const Entry* e = At(font);
    if (!e) return fallback.Glyph(0, codePoint, size);
    GlyphInfo info;
    // Control characters have no glyph of their own; the font's stand-in would draw a box of '?' for them.
    const bool control = codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
    if (control) {
        if (codePoint == U'\t') info.advance = e->font->Advance(U' ') * size;
        return info;
    }
    const Font::Glyph* g = e->font->FindGlyph(codePoint);
    if (!g) return info;
    info.advance = g->advance * size;
    info.visible = g->size.x > 0.0f && g->size.y > 0.0f;
    if (!info.visible) return info;
    // The font's quad hangs from its top-left corner with y down; the UI's box stands on the baseline, y up.
    info.min = glm::vec2(g->offset.x, -(g->offset.y + g->size.y)) * size;
    info.max = glm::vec2(g->offset.x + g->size.x, -g->offset.y) * size;
    // Atlas coordinates run up from the bottom: the top-left corner has the larger v.
    info.uv = {g->uvMin.x, g->uvMax.y, g->uvMax.x, g->uvMin.y};
    info.texture = e->texture;
    info.distanceField = true;
    return info;
}

float UIFontMetrics::Kerning(int font, char32_t left, char32_t right, float size) const {
    const Entry* e = At(font);
    return e ? e->font->Kerning(left, right) * size : 0.0f;
}

} // namespace engine
