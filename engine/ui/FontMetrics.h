// Text measurement and glyph placement, as the UI needs them for wrapping, best-fit sizes and glyph quads.
// UIFontMetrics (engine/uirender) implements it over the renderer's baked fonts; MonospaceFontMetrics stands
// in for headless runs.
// Every length is in the units of the size asked for (canvas units in the UI).
#pragma once

#include <glm/glm.hpp>
#include <string_view>

namespace engine {

struct GlyphInfo {
    float advance = 0.0f; // how far the pen moves after this glyph
    glm::vec2 min{0.0f};  // the glyph's box relative to the pen on the baseline, y up
    glm::vec2 max{0.0f};
    glm::vec4 uv{0.0f};   // u, v at the box's top-left corner, then at its bottom-right corner
    int texture = 0;      // the renderer's texture id; 0 draws the box as a solid shape
    bool visible = false; // false for spaces and glyphs without ink: nothing is drawn
    // The texture is a distance-field atlas (UIShade::DistanceGlyph) rather than a coverage atlas.
    bool distanceField = false;
};

class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // A font id for a font name; unknown names give the default font.
    virtual int FindFont(std::string_view name) const = 0;
    // Distance between the baselines of two lines.
    virtual float LineHeight(int font, float size) const = 0;
    // From the top of a line to its baseline.
    virtual float Ascent(int font, float size) const = 0;
    virtual GlyphInfo Glyph(int font, char32_t codePoint, float size) const = 0;
    virtual float Kerning(int, char32_t, char32_t, float) const { return 0.0f; }
};

} // namespace engine
