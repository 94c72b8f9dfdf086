// Places the glyphs of a UTF-8 text in a box: lines broken at '\n' and, when wrapping in a box of some
// width, before the word that would overflow (a word wider than the whole box is broken between letters);
// each line aligned left, centred or right in the box width, and the block aligned top, middle or bottom
// in the box height. Works in pixels from any FontFaceMetrics, so the UI layer can measure and auto-fit text
// without GL; DrawList2D::AddText turns a layout into glyph quads. Build() reuses the vectors' storage.
#pragma once

#include "engine/render/FontFaceMetrics.h"

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct TextSettings {
    float size = 32.0f;  // the em size in pixels
    glm::vec2 box{0.0f}; // width and height the text is laid into; 0: as large as the text
    bool wrap = true;    // break lines that would be wider than box.x (when box.x > 0)
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    float lineSpacing = 1.0f;      // factor on the font's line height
    float characterSpacing = 0.0f; // extra pixels after every character
};

class TextLayout {
public:
    struct PlacedGlyph {
        char32_t codepoint = 0;
        glm::vec2 pen{0.0f}; // the glyph's origin on its baseline, pixels from the box's top left
        int line = 0;
    };
    struct Line {
        int firstGlyph = 0;
        int glyphCount = 0;
        float width = 0.0f;    // without trailing spaces
        float x = 0.0f;        // left end after alignment
        float baseline = 0.0f; // from the box's top
    };

    void Build(const FontFaceMetrics& metrics, std::string_view utf8, const TextSettings& settings);

    // Visible glyphs only (no spaces or line breaks).
    const std::vector<PlacedGlyph>& Glyphs() const { return glyphs; }
    const std::vector<Line>& Lines() const { return lines; }
    // Width of the widest line and height of the block: the first line's ascent to the last one's descent.
    glm::vec2 Size() const { return size; }
    // Top left of the block inside the box after alignment.
    glm::vec2 Offset() const { return offset; }
    float FontSize() const { return fontSize; }

    // The size of `utf8` at `size` pixels, wrapped to `maxWidth` when it is above 0.
    static glm::vec2 MeasureText(const FontFaceMetrics& metrics, std::string_view utf8, float size,
                                 float maxWidth = 0.0f);

    // Reads one codepoint at `index` and moves past it; malformed bytes read as U+FFFD one byte at a time.
    // False at the end.
    static bool NextCodepoint(std::string_view utf8, std::size_t& index, char32_t& out);

private:
    std::vector<char32_t> codepoints;
    std::vector<PlacedGlyph> glyphs;
    std::vector<Line> lines;
    glm::vec2 size{0.0f};
    glm::vec2 offset{0.0f};
    float fontSize = 0.0f;
};

} // namespace engine
