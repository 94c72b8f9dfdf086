/*
 * Lays text out in two passes. Build first decodes the UTF-8 into codepoints and breaks them into
 * lines, storing each glyph's pen relative to its own line's left end at height 0. Only then are
 * the widest line and the line count known, so the second pass works out the alignment and adds it
 * and the baselines to the pens. MeasureText runs the same Build on a temporary layout, so
 * measuring and placing follow the same breaking rules.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <limits>

namespace engine {

bool TextLayout::NextCodepoint(std::string_view utf8, std::size_t& index, char32_t& out) {
    if (index >= utf8.size()) return false;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    const unsigned char lead = byte(index);
    // The lead byte's high bits say how many continuation bytes follow, and its low bits start the
    // value; each continuation byte adds six more. For E2 82 AC, extra is 2 and value goes 0x2,
    // 0x82, 0x20AC.
    int extra = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        out = lead;
        ++index;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        value = lead & 0x07;
    } else {
        // A stray continuation byte or an impossible lead. Moving on by one byte keeps Build's
        // decoding loop advancing on malformed input.
        out = 0xFFFD;
        ++index;
        return true;
    }
    // Not enough bytes left for the sequence.
    if (index + static_cast<std::size_t>(extra) >= utf8.size()) {
        out = 0xFFFD;
        ++index;
        return true;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = byte(index + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80) {
            // Only the lead is skipped, because the byte that broke the sequence may itself start
            // a valid character.
            out = 0xFFFD;
            ++index;
            return true;
        }
        value = (value << 6) | (next & 0x3F);
    }
    // Overlong forms and surrogates are malformed too.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // kSmallest is indexed by the number of continuation bytes. C0 80 decodes to 0, below the
    // two-byte minimum of 0x80, so it is rejected; the 80 is then read on its own and gives a
    // second U+FFFD.
    if (value < kSmallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        out = 0xFFFD;
        ++index;
        return true;
    }
    out = value;
    index += static_cast<std::size_t>(extra) + 1;
    return true;
}

void TextLayout::Build(const FontFaceMetrics& metrics, std::string_view utf8, const TextSettings& settings) {
    codepoints.clear();
    glyphs.clear();
    lines.clear();
    size = offset = glm::vec2(0.0f);
    fontSize = std::max(settings.size, 0.0f);
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        NextCodepoint(utf8, i, c);
        if (c == U'\r') continue;
        codepoints.push_back(c == U'\t' ? U' ' : c);
    }
    // Empty text, or text of '\r' alone, ends here with no lines and a zero size. Past this point
    // at least one line is stored, so lines.size() - 1 cannot wrap around.
    if (codepoints.empty()) return;

    const float s = fontSize;
    const float spacing = settings.characterSpacing;
    // An infinite limit makes the overflow tests below fail, so unwrapped text needs no separate
    // path.
    const float maxWidth =
        settings.wrap && settings.box.x > 0.0f ? settings.box.x : std::numeric_limits<float>::infinity();
    auto advance = [&](char32_t c) { return metrics.Advance(c) * s + spacing; };
    // A left neighbour of 0 means the start of a line or word, where there is nothing to kern
    // against.
    auto kerning = [&](char32_t a, char32_t b) { return a ? metrics.Kerning(a, b) * s : 0.0f; };

    Line line;
    float x = 0.0f;
    char32_t previous = 0;
    // Closes the current line and resets the pen. Glyphs take lines.size() as their line number,
    // so the line must be pushed before the next glyph is placed.
    auto finishLine = [&] {
        line.glyphCount = static_cast<int>(glyphs.size()) - line.firstGlyph;
        lines.push_back(line);
        line = Line{};
        line.firstGlyph = static_cast<int>(glyphs.size());
        x = 0.0f;
        previous = 0;
    };
    // The line's width is updated here and not when a space moves the pen, which is what keeps
    // trailing spaces out of it. It does include the character spacing after the last glyph.
    auto place = [&](char32_t c) {
        x += kerning(previous, c);
        glyphs.push_back({c, {x, 0.0f}, static_cast<int>(lines.size())});
        x += advance(c);
        line.width = x;
        previous = c;
    };

    const std::size_t n = codepoints.size();
    for (std::size_t i = 0; i < n;) {
        const char32_t c = codepoints[i];
        // Consecutive breaks give empty lines, and a final one does too: "a\n" makes two lines,
        // the second without glyphs.
        if (c == U'\n') {
            finishLine();
            ++i;
            continue;
        }
        if (c == U' ') {
            x += kerning(previous, c) + advance(c);
            previous = c;
            ++i;
            continue;
        }
        // The word is measured whole before any of it is placed. Its first letter's kerning
        // against the preceding character is left out here and added in the overflow test: with
        // the pen at 60, a word of 50 and a limit of 100, the word moves down.
        std::size_t end = i;
        float width = 0.0f;
        for (char32_t p = 0; end < n && codepoints[end] != U' ' && codepoints[end] != U'\n'; ++end) {
            width += kerning(p, codepoints[end]) + advance(codepoints[end]);
            p = codepoints[end];
        }
        const bool lineHasGlyphs = static_cast<int>(glyphs.size()) > line.firstGlyph;
        // The spaces before a word that moves to the next line are dropped with the break.
        if (lineHasGlyphs && x + kerning(previous, c) + width > maxWidth) finishLine();
        // A line accepts its first glyph whatever the width, so a box narrower than a letter gets
        // one letter per line instead of empty lines.
        for (; i < end; ++i) {
            const char32_t w = codepoints[i];
            // Only a word wider than the whole box gets here with no room: break it between letters.
            if (static_cast<int>(glyphs.size()) > line.firstGlyph &&
                x + kerning(previous, w) + advance(w) > maxWidth)
                finishLine();
            place(w);
        }
    }
    finishLine();

    const float ascent = metrics.Ascent() * s;
    const float descent = metrics.Descent() * s;
    const float step = metrics.LineHeight() * s * settings.lineSpacing;
    // One line's ascent and descent, plus a step for each further line: with 24, 8, a step of 40
    // and three lines, 32 + 80 = 112.
    const float blockHeight = ascent + descent + static_cast<float>(lines.size() - 1) * step;
    float widest = 0.0f;
    for (const Line& l : lines)
        widest = std::max(widest, l.width);
    size = {widest, blockHeight};

    const float boxWidth = settings.box.x > 0.0f ? settings.box.x : widest;
    const float boxHeight = settings.box.y > 0.0f ? settings.box.y : blockHeight;
    // Without a box width, lines align against the widest one. A line wider than the box gives a
    // negative result when centred or right-aligned and so starts left of the box.
    auto alignX = [&](float width) {
        switch (settings.align) {
        case TextAlign::Left:
            return 0.0f;
        case TextAlign::Center:
            return (boxWidth - width) * 0.5f;
        case TextAlign::Right:
            return boxWidth - width;
        }
        return 0.0f;
    };
    switch (settings.verticalAlign) {
    case TextVerticalAlign::Top:
        offset.y = 0.0f;
        break;
    case TextVerticalAlign::Middle:
        offset.y = (boxHeight - blockHeight) * 0.5f;
        break;
    case TextVerticalAlign::Bottom:
        offset.y = boxHeight - blockHeight;
        break;
    }
    // The block is aligned by its widest line, but each line by its own width. Centred in a box of
    // 200, a widest line of 120 gives offset 40, while a line of 80 starts at 60.
    offset.x = alignX(widest);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        Line& l = lines[k];
        l.x = alignX(l.width);
        l.baseline = offset.y + ascent + static_cast<float>(k) * step;
        for (int g = l.firstGlyph; g < l.firstGlyph + l.glyphCount; ++g) {
            glyphs[static_cast<std::size_t>(g)].pen.x += l.x;
            glyphs[static_cast<std::size_t>(g)].pen.y = l.baseline;
        }
    }
}

glm::vec2 TextLayout::MeasureText(const FontFaceMetrics& metrics, std::string_view utf8, float size,
                                  float maxWidth) {
    TextLayout layout;
    TextSettings settings;
    settings.size = size;
    // A negative maxWidth becomes 0, which Build takes as no wrapping.
    settings.box = {std::max(maxWidth, 0.0f), 0.0f};
    layout.Build(metrics, utf8, settings);
    return layout.Size();
}

} // namespace engine
