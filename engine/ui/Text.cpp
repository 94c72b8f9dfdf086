/*
 * Breaks UTF-8 text into lines, measures it and searches for its best-fit size. ForEachLine is the
 * one line breaker: BreakLines collects its lines, while Measure and Fits count them and take the
 * widest, so all of them break by the same rules. UpdateFit tries sizes through Fits and keeps the
 * result until an input changes. FontId refreshes the cached font id that the const methods read,
 * so after a change of font it has to run before them; UpdateFit calls it itself.
 */
#include "engine/ui/Text.h"

#include "engine/ui/FontMetrics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// Needs pos < s.size(), and moves pos by at least one byte even on malformed input, so a loop over
// a string ends. Example: in C3 A9 the lead byte leaves cp = 3 and one extra byte, and (3 << 6) |
// 0x29 gives U+00E9.
char32_t Text::DecodeUtf8(std::string_view s, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(pos);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        ++pos;
        return U'\uFFFD';
    }
    // A sequence cut off by the end of the string uses up its lead byte only.
    if (pos + extra >= s.size()) {
        ++pos;
        return U'\uFFFD';
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char next = byte(pos + i);
        // The byte that breaks the sequence is not consumed, as it may start a character of its
        // own, such as a newline.
        if ((next & 0xC0) != 0x80) {
            pos += i;
            return U'\uFFFD';
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    pos += extra + 1;
    // Overlong forms, surrogates and values past the last code point are not characters.
    static constexpr char32_t MINIMUM[] = {0, 0x80, 0x800, 0x10000};
    if (cp < MINIMUM[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return U'\uFFFD';
    return cp;
}

// Greedy: a line takes glyphs until one would pass maxWidth, then ends at the last run of spaces.
// Example with advances of 10, no kerning and maxWidth 40: in "ab cd" the d would reach 50, so {0,
// 2, 20} is reported, the next line starts at byte 3 and width drops from 40 to 10 for the c
// already placed.
template <typename OnLine>
void Text::ForEachLine(const FontMetrics& metrics, int id, float size, float maxWidth,
                       OnLine&& onLine) const {
    constexpr std::size_t NONE = std::numeric_limits<std::size_t>::max();
    const std::string_view s = text;
    // Empty text has no lines, while text ending in a newline reports an empty last one.
    if (s.empty()) return;
    const bool wrapping = wrap && maxWidth > 0.0f;
    std::size_t pos = 0;
    std::size_t lineStart = 0;
    std::size_t inkEnd = 0;      // byte after the last glyph that is not a space
    float width = 0.0f;          // pen position, spaces included
    float inkWidth = 0.0f;       // pen position after the last glyph that is not a space
    std::size_t breakEnd = NONE; // where the next line starts if this one breaks at the last run of spaces
    std::size_t breakInkEnd = 0;
    float breakInkWidth = 0.0f;
    float breakPenWidth = 0.0f;
    bool lastWasSpace = false;
    char32_t previous = 0;
    while (pos < s.size()) {
        const std::size_t start = pos;
        const char32_t cp = DecodeUtf8(s, pos);
        if (cp == U'\n') {
            onLine(TextLine{lineStart, std::max(inkEnd, lineStart), inkWidth});
            lineStart = inkEnd = pos;
            width = inkWidth = 0.0f;
            breakEnd = NONE;
            lastWasSpace = false;
            previous = 0;
            continue;
        }
        const GlyphInfo glyph = metrics.Glyph(id, cp, size);
        float advance = glyph.advance + (previous ? metrics.Kerning(id, previous, cp, size) : 0.0f);
        previous = cp;
        if (cp == U' ' || cp == U'\t') {
            // Only the first space of a run records the ink, so the reported line leaves out the
            // whole run; later spaces just move breakEnd on.
            if (!lastWasSpace) {
                breakInkEnd = inkEnd;
                breakInkWidth = inkWidth;
            }
            width += advance;
            breakEnd = pos;
            breakPenWidth = width;
            lastWasSpace = true;
            continue;
        }
        lastWasSpace = false;
        if (wrapping && width + advance > maxWidth) {
            // Spaces at the start of a line are no place to break: there is no ink before them,
            // and the line reported would be empty.
            if (breakEnd != NONE && breakInkEnd > lineStart) {
                onLine(TextLine{lineStart, breakInkEnd, breakInkWidth});
                lineStart = breakEnd;
                // Leaves the width of the word begun after the last space. It contains no spaces,
                // so inkWidth is the same.
                width -= breakPenWidth;
                inkWidth = width;
                breakEnd = NONE;
            }
            // A word longer than the whole line breaks between its characters.
            if (width + advance > maxWidth && start > lineStart) {
                // Requiring start > lineStart keeps at least one glyph on a line, however narrow
                // the rectangle.
                onLine(TextLine{lineStart, start, inkWidth});
                lineStart = start;
                width = inkWidth = 0.0f;
                breakEnd = NONE;
                // The kerning was against a glyph that now ends the previous line.
                advance = glyph.advance;
            }
        }
        width += advance;
        inkWidth = width;
        inkEnd = pos;
    }
    onLine(TextLine{lineStart, std::max(inkEnd, lineStart), inkWidth});
}

void Text::BreakLines(const FontMetrics& metrics, float size, float maxWidth,
                      std::vector<TextLine>& out) const {
    out.clear();
    const int id = fontMetrics == &metrics ? fontId : metrics.FindFont(font);
    ForEachLine(metrics, id, size, maxWidth, [&](const TextLine& line) { out.push_back(line); });
}

float Text::LinesHeight(const FontMetrics& metrics, float size, std::size_t lines) const {
    if (lines == 0) return 0.0f;
    // The last line counts its full height whatever the spacing: 3 lines of height 40 at spacing
    // 1.5 take 40 + 40 * 1.5 * 2 = 160.
    const float lineHeight =
        metrics.LineHeight(fontMetrics == &metrics ? fontId : metrics.FindFont(font), size);
    return lineHeight + lineHeight * lineSpacing * static_cast<float>(lines - 1);
}

glm::vec2 Text::Measure(const FontMetrics& metrics, float size, float maxWidth) const {
    const int id = fontMetrics == &metrics ? fontId : metrics.FindFont(font);
    float widest = 0.0f;
    std::size_t lines = 0;
    ForEachLine(metrics, id, size, maxWidth, [&](const TextLine& line) {
        widest = std::max(widest, line.width);
        ++lines;
    });
    return {widest, LinesHeight(metrics, size, lines)};
}

int Text::FontId(const FontMetrics& metrics) {
    if (fontMetrics != &metrics || resolvedFont != font) {
        fontMetrics = &metrics;
        resolvedFont = font;
        fontId = metrics.FindFont(font);
    }
    return fontId;
}

bool Text::Fits(const FontMetrics& metrics, int id, float size, glm::vec2 rectSize) const {
    // A small tolerance so that a text measured to exactly the rectangle's width is not pushed down a size by
    // rounding.
    constexpr float SLACK = 1e-3f;
    float widest = 0.0f;
    std::size_t lines = 0;
    ForEachLine(metrics, id, size, rectSize.x + SLACK, [&](const TextLine& line) {
        widest = std::max(widest, line.width);
        ++lines;
    });
    // The width can fail even with wrapping on, when a single glyph is wider than the rectangle.
    return widest <= rectSize.x + SLACK && LinesHeight(metrics, size, lines) <= rectSize.y + SLACK;
}

void Text::UpdateFit(const FontMetrics& metrics, glm::vec2 rectSize) {
    const int id = FontId(metrics);
    if (!autoFit) {
        resolvedSize = fontSize;
        fitValid = false;
        return;
    }
    if (fitValid && fitMetrics == &metrics && fitFont == id && fitRect == rectSize && fitMin == minSize &&
        fitMax == maxSize && fitWrap == wrap && fitSpacing == lineSpacing && fitText == text)
        return;
    // The inputs are stored before the search, so results from its early returns are reused too.
    fitValid = true;
    fitMetrics = &metrics;
    fitFont = id;
    fitRect = rectSize;
    fitMin = minSize;
    fitMax = maxSize;
    fitWrap = wrap;
    fitSpacing = lineSpacing;
    fitText = text;

    const float low = std::isfinite(minSize) ? std::max(1.0f, minSize) : 1.0f;
    const float high = std::isfinite(maxSize) ? std::max(low, maxSize) : low;
    // Whole sizes, as a best fit usually steps; the search assumes that a text which fits at some size also
    // fits at every smaller one.
    int lo = static_cast<int>(std::ceil(low));
    int hi = static_cast<int>(std::floor(high));
    // No whole size lies in the range, as with 10.2 to 10.8, where lo is 11 and hi is 10.
    if (hi < lo) {
        resolvedSize = low;
        return;
    }
    if (!Fits(metrics, id, static_cast<float>(lo), rectSize)) {
        resolvedSize = low;
        return;
    }
    // lo is always a size that fits. mid rounds up because with hi = lo + 1 rounding down would
    // try lo again without end. From 10 to 72 the first try is 41; if it fails, hi becomes 40.
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (Fits(metrics, id, static_cast<float>(mid), rectSize))
            lo = mid;
        else
            hi = mid - 1;
    }
    resolvedSize = static_cast<float>(lo);
}

} // namespace engine
