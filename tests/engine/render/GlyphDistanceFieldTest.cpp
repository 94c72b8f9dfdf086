#include "engine/render/GlyphDistanceField.h"

#include "engine/render/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

using engine::GlyphDistanceField;

namespace {

const std::string FONT_PATH = std::string(RIVERSWEEP_SOURCE_DIR) + "/data/fonts/Quicksand-Bold.ttf";

struct Bake {
    float size;  // pixels per em
    int padding; // pixels
    unsigned char onEdge;
};

// The game's own settings first (48 px, 8 px of padding), then smaller and larger fields, a field whose
// value never saturates inside the padding and one whose edge is off the middle.
constexpr Bake BAKES[] = {
    {48.0f, 8, 128}, {16.0f, 2, 128}, {96.0f, 12, 128}, {48.0f, 8, 200}, {32.0f, 20, 128}};

} // namespace

// Every character the game bakes from the shipped font, byte for byte stb's field, at several bake settings:
// the skipped edges and the saturating distance must never change a value, only the time it takes.
TEST(GlyphDistanceField, MatchesStbOnEveryGlyphOfTheShippedFont) {
    std::ifstream file(FONT_PATH, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                           std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty()) << FONT_PATH;
    stbtt_fontinfo info{};
    ASSERT_TRUE(stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0)));
    std::vector<int> glyphs;
    for (const auto& [first, last] : engine::FontBakeSettings{}.ranges)
        for (char32_t c = first; c <= last; ++c)
            if (const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(c))) glyphs.push_back(glyph);
    for (const Bake& bake : BAKES) {
        SCOPED_TRACE(testing::Message() << bake.size << " px, padding " << bake.padding << ", edge "
                                        << static_cast<int>(bake.onEdge));
        const float scale = stbtt_ScaleForMappingEmToPixels(&info, bake.size);
        const float perPixel = static_cast<float>(bake.onEdge) / static_cast<float>(bake.padding);
        int differing = 0, compared = 0;
        for (const int glyph : glyphs) {
            int w = 0, h = 0, x = 0, y = 0, sw = 0, sh = 0, sx = 0, sy = 0;
            unsigned char* ours = GlyphDistanceField::Make(info, scale, glyph, bake.padding, bake.onEdge,
                                                           perPixel, &w, &h, &x, &y);
            unsigned char* theirs = GlyphDistanceField::MakeWithStb(
                info, scale, glyph, bake.padding, bake.onEdge, perPixel, &sw, &sh, &sx, &sy);
            ASSERT_EQ(ours == nullptr, theirs == nullptr) << "glyph " << glyph;
            if (ours) {
                ASSERT_EQ(std::vector<int>({w, h, x, y}), std::vector<int>({sw, sh, sx, sy}))
                    << "glyph " << glyph;
                ++compared;
                for (int i = 0; i < w * h; ++i)
                    if (ours[i] != theirs[i]) ++differing;
            }
            stbtt_FreeSDF(ours, nullptr);
            stbtt_FreeSDF(theirs, nullptr);
        }
        EXPECT_GE(compared, 200) << "the non-blank characters the game bakes";
        EXPECT_EQ(differing, 0);
    }
}
