// The UI's text measurement over the renderer's baked fonts: advances, kerning and line metrics from each
// Font's em-unit metrics, glyph boxes from its distance-field atlas with their atlas coordinates, and the
// atlas's id in the UI texture table, so UIBatch emits DistanceGlyph quads that UIRenderPass draws from that
// atlas. Fonts are found by name; the first one added is the default, which unknown names get. Control
// characters draw nothing (a tab advances like a space); a character the font lacks draws the font's
// stand-in glyph. With no font added it measures like the monospace stand-in. Peers: PointerRouter
// (SetFontMetrics), UITextureTable, Font.
#pragma once

#include "engine/ui/FontMetrics.h"
#include "engine/ui/MonospaceFontMetrics.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font;
class UITextureTable;

class UIFontMetrics : public FontMetrics {
public:
    // The shipped default font, relative to the data folder.
    static constexpr const char* DEFAULT_FONT_FILE = "fonts/Quicksand-Bold.ttf";
    static constexpr const char* DEFAULT_FONT_NAME = "Quicksand-Bold";

    explicit UIFontMetrics(UITextureTable& textures) : textures(textures) {}

    // Adds `font` under `name` (its atlas joins the texture table) and returns its font id; a name added
    // again is replaced. Null is refused (-1).
    int AddFont(std::string name, std::shared_ptr<const Font> font);
    std::size_t FontCount() const { return fonts.size(); }
    // The font of an id as FindFont gives it; null when there is none.
    const Font* GetFont(int id) const;
    // The texture id of a font's atlas; 0 when there is none.
    int AtlasTexture(int id) const;

    int FindFont(std::string_view name) const override;
    float LineHeight(int font, float size) const override;
    float Ascent(int font, float size) const override;
    GlyphInfo Glyph(int font, char32_t codePoint, float size) const override;
    float Kerning(int font, char32_t left, char32_t right, float size) const override;

private:
    struct Entry {
        std::string name;
        std::shared_ptr<const Font> font;
        int texture = 0;
    };
    const Entry* At(int id) const;

    UITextureTable& textures;
    std::vector<Entry> fonts;
    MonospaceFontMetrics fallback;
};

} // namespace engine
