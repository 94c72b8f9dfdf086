// A glyph's signed distance field, byte for byte what stb_truetype's stbtt_GetGlyphSDF makes, in a fraction
// of its time: stb measures every pixel against every edge of the outline, while almost every pixel's value
// is settled by the few edges near it. Distances past the one where the value saturates (0 outside, 255
// inside) are never sought, and an edge whose bounding box lies farther than the nearest distance found so
// far is skipped, both with a margin that keeps rounding from ever changing a byte. The inside test (the
// winding of a ray through the pixel) is stb's own. Font::Bake makes its atlas with it; the font tests
// compare it with stb's function over every glyph of the shipped font.
#pragma once

struct stbtt_fontinfo;

namespace engine {

class GlyphDistanceField {
public:
    // The arguments and result of stbtt_GetGlyphSDF: the field of `glyph` at `scale`, `padding` pixels
    // around it, `onEdge` on the outline and `pixelDistScale` per pixel of distance; null for an empty glyph.
    // Free the pixels with stbtt_FreeSDF.
    static unsigned char* Make(const stbtt_fontinfo& info, float scale, int glyph, int padding,
                               unsigned char onEdge, float pixelDistScale, int* width, int* height, int* xoff,
                               int* yoff);
    // stb's own function, for comparison.
    static unsigned char* MakeWithStb(const stbtt_fontinfo& info, float scale, int glyph, int padding,
                                      unsigned char onEdge, float pixelDistScale, int* width, int* height,
                                      int* xoff, int* yoff);
};

} // namespace engine
