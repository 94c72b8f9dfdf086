/*
 * Scales fixed proportions by the size asked for, and gives a box only to code points above the
 * space other than 0x7F and 0xA0.
 */
#include "engine/ui/MonospaceFontMetrics.h"

namespace engine {

GlyphInfo MonospaceFontMetrics::Glyph(int, char32_t codePoint, float size) const {
    GlyphInfo glyph;
    glyph.advance = advance * size;
    glyph.visible = codePoint > U' ' && codePoint != 0x7F && codePoint != 0xA0;
    if (glyph.visible) {
        glyph.min = {0.05f * glyph.advance, (ascent - lineHeight) * size};
        glyph.max = {0.95f * glyph.advance, ascent * size * 0.8f};
    }
    return glyph;
}

} // namespace engine
