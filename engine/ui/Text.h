// A UI text: a UTF-8 string drawn inside the element's rectangle with one of nine alignments, optional word
// wrapping at the rectangle's width, an outline, and best fit (the largest whole size between minSize and
// maxSize at which the text fits the rectangle). Measurement goes through FontMetrics, so headless runs
// measure with the monospace stand-in. Lines that do not fit overflow the rectangle; they are not cut. The UI
// pass resolves the best-fit size (UILayout, redone only when the text, font or rectangle change) and emits
// the glyph quads (UIBatch).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Alignment.h"

#include <cstddef>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FontMetrics;

struct TextLine {
    std::size_t begin = 0; // byte range in the text, trailing spaces left out
    std::size_t end = 0;
    float width = 0.0f; // from the first pen position to the end of the last glyph's advance
};

class Text : public Component {
public:
    std::string text;
    std::string font;       // font name; empty or unknown: the default font
    float fontSize = 36.0f; // canvas units; used when autoFit is off
    Alignment alignment = Alignment::Center;
    glm::vec4 color{1.0f};
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f; // canvas units; 0: no outline
    bool autoFit = false;
    float minSize = 10.0f; // canvas units, best-fit range
    float maxSize = 72.0f;
    bool wrap = true; // break lines at spaces (or inside a word longer than the line) at the rect width
    float lineSpacing = 1.0f; // multiplies the font's line height
    // Labels rarely should swallow touches (a HUD label over the river must not stop the boat), so text is
    // not hit by the pointer unless asked.
    bool raycastTarget = false;

    // The size the text is drawn at, as of the last UI pass.
    float ResolvedSize() const { return resolvedSize; }

    // Breaks the text into lines at `size`; maxWidth matters only when wrap is on. `out` is cleared first.
    void BreakLines(const FontMetrics& metrics, float size, float maxWidth, std::vector<TextLine>& out) const;
    // Width of the widest line and height of all lines at `size`.
    glm::vec2 Measure(const FontMetrics& metrics, float size, float maxWidth) const;
    // Height of `lines` lines at `size`, with the line spacing.
    float LinesHeight(const FontMetrics& metrics, float size, std::size_t lines) const;
    int FontId(const FontMetrics& metrics);

    // Called by the UI pass with the rectangle's size: resolves the best-fit size.
    void UpdateFit(const FontMetrics& metrics, glm::vec2 rectSize);

    // Decodes the code point at `pos` and moves `pos` past it; malformed bytes give U+FFFD.
    static char32_t DecodeUtf8(std::string_view text, std::size_t& pos);

private:
    template <typename OnLine>
    void ForEachLine(const FontMetrics& metrics, int fontId, float size, float maxWidth,
                     OnLine&& onLine) const;
    bool Fits(const FontMetrics& metrics, int fontId, float size, glm::vec2 rectSize) const;

    float resolvedSize = 36.0f;
    // Inputs of the last best-fit search.
    std::string fitText;
    std::string resolvedFont;
    const FontMetrics* fontMetrics = nullptr;
    int fontId = 0;
    const FontMetrics* fitMetrics = nullptr;
    glm::vec2 fitRect{-1.0f};
    float fitMin = 0.0f;
    float fitMax = 0.0f;
    float fitSpacing = 0.0f;
    int fitFont = -1;
    bool fitWrap = false;
    bool fitValid = false;
};

} // namespace engine
