// What text layout needs to know about a font, without any GL: advances, kerning and vertical metrics in
// em units (multiply by the font size in pixels). Font implements it from a TTF file; the UI layer lays
// out, measures and auto-fits text through this interface, and tests can give it a stand-in font.
#pragma once

namespace engine {

class FontFaceMetrics {
public:
    virtual ~FontFaceMetrics() = default;

    // Horizontal distance from this glyph's pen position to the next one's. A codepoint the font lacks
    // answers for the glyph drawn in its place.
    virtual float Advance(char32_t codepoint) const = 0;
    // Extra distance between `left` and `right` when they stand side by side (usually negative or 0).
    virtual float Kerning(char32_t left, char32_t right) const = 0;
    // Height above the baseline of the tallest glyphs.
    virtual float Ascent() const = 0;
    // Depth below the baseline of the lowest glyphs, as a positive number.
    virtual float Descent() const = 0;
    // Extra space the font asks for between one line's descent and the next line's ascent.
    virtual float LineGap() const = 0;
    virtual bool HasGlyph(char32_t codepoint) const = 0;

    // Baseline to baseline.
    float LineHeight() const { return Ascent() + Descent() + LineGap(); }
};

} // namespace engine
