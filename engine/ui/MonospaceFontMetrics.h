// Fixed-width stand-in font metrics for headless runs and tests: every character advances by the same
// fraction of the size, and visible characters draw as solid boxes. Measurements are exact and easy to reason
// about.
#pragma once

#include "engine/ui/FontMetrics.h"

namespace engine {

class MonospaceFontMetrics : public FontMetrics {
public:
    // Defaults: advance 0.6 of the size, lines 1.2 of the size apart, baseline 0.9 of the size below the top.
    explicit MonospaceFontMetrics(float advance = 0.6f, float lineHeight = 1.2f, float ascent = 0.9f)
        : advance(advance), lineHeight(lineHeight), ascent(ascent) {}

    int FindFont(std::string_view) const override { return 0; }
    float LineHeight(int, float size) const override { return lineHeight * size; }
    float Ascent(int, float size) const override { return ascent * size; }
    GlyphInfo Glyph(int font, char32_t codePoint, float size) const override;

private:
    float advance;
    float lineHeight;
    float ascent;
};

} // namespace engine
