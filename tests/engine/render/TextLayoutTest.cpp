// Text layout measured with the shipped font, through the FontFaceMetrics the UI layer uses.
#include "engine/render/TextLayout.h"

#include "engine/render/DrawList2D.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>

using engine::Font;
using engine::TextAlign;
using engine::TextLayout;
using engine::TextSettings;
using engine::TextVerticalAlign;

namespace {

// Starts from the source directory macro rather than from the directory the tests are run in.
const std::string kFontPath = std::string(RIVERSWEEP_SOURCE_DIR) + "/data/fonts/Quicksand-Bold.ttf";

class TextLayoutTest : public ::testing::Test {
protected:
    // The font is loaded once and shared by the tests of this suite. A failed load returns null,
    // which SetUp then reports for each test.
    static void SetUpTestSuite() { font = Font::Load(kFontPath); }
    static void TearDownTestSuite() { font.reset(); }
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can dereference the
    // font without checking it again.
    void SetUp() override { ASSERT_NE(font, nullptr) << kFontPath; }

    // Width of a single line, summed by hand from the metrics.
    static float LineWidth(std::u32string_view text, float size) {
        float x = 0.0f;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Kerning belongs to a pair, so the first character has none. "AV" gives Advance(A) +
            // Kerning(A, V) + Advance(V), with each term in units of the text size.
            if (i > 0) x += font->Kerning(text[i - 1], text[i]) * size;
            x += font->Advance(text[i]) * size;
        }
        return x;
    }

    static std::shared_ptr<Font> font;
};

std::shared_ptr<Font> TextLayoutTest::font;

} // namespace

TEST_F(TextLayoutTest, TheShippedFontBakesEveryPrintableAsciiCharacter) {
    for (char32_t c = 0x20; c <= 0x7E; ++c)
        EXPECT_TRUE(font->HasGlyph(c)) << static_cast<int>(c);
    // Both values are positive distances from the baseline, one up and one down, so the height of
    // a line is their sum and not their difference.
    EXPECT_GT(font->Ascent(), 0.5f);
    EXPECT_GT(font->Descent(), 0.1f);
    EXPECT_GT(font->KerningPairs(), 0u) << "the font kerns pairs such as AV";
    EXPECT_LT(font->Kerning(U'A', U'V'), 0.0f);
    ASSERT_NE(font->Atlas(), nullptr);
    EXPECT_EQ(font->Atlas()->GetFilter(), engine::Texture::Filter::Linear);
    // A character the font lacks is drawn and measured as its stand-in.
    EXPECT_FALSE(font->HasGlyph(U'\u4E2D'));
    EXPECT_EQ(font->FindGlyph(U'\u4E2D'), font->FindGlyph(U'?'));
    EXPECT_EQ(font->Advance(U'\u4E2D'), font->Advance(U'?'));
}

TEST_F(TextLayoutTest, MeasureAddsAdvancesAndKerningAndStacksLines) {
    const float size = 40.0f;
    const glm::vec2 one = TextLayout::MeasureText(*font, "AVATAR", size);
    EXPECT_NEAR(one.x, LineWidth(U"AVATAR", size), 1e-3f);
    // The bound is the width without kerning: A occurs three times in the word, and V, T and R
    // once each.
    EXPECT_LT(one.x,
              (font->Advance(U'A') * 3 + font->Advance(U'V') + font->Advance(U'T') + font->Advance(U'R')) *
                  size)
        << "kerning pulls the pairs together";
    // A single line is as high as ascent plus descent. LineHeight() only counts from one baseline
    // to the next, so it plays no part here.
    EXPECT_NEAR(one.y, (font->Ascent() + font->Descent()) * size, 1e-3f);

    const glm::vec2 two = TextLayout::MeasureText(*font, "AVATAR\nhi", size);
    // The width is that of the widest line, and "hi" is narrower than "AVATAR". Each further line
    // adds one LineHeight() to the height.
    EXPECT_NEAR(two.x, one.x, 1e-3f);
    EXPECT_NEAR(two.y, one.y + font->LineHeight() * size, 1e-3f);
    // Empty text has no height either, not even that of one line.
    EXPECT_EQ(TextLayout::MeasureText(*font, "", size), glm::vec2(0.0f));
    EXPECT_EQ(font->MeasureText("AVATAR\nhi", size), two);
    // Twice the size, twice the measure.
    EXPECT_NEAR(TextLayout::MeasureText(*font, "AVATAR", 2 * size).x, 2 * one.x, 1e-3f);
}

TEST_F(TextLayoutTest, WrappingBreaksBeforeTheWordThatOverflows) {
    const float size = 30.0f;
    const float word = LineWidth(U"river", size);
    const float space = font->Advance(U' ') * size;
    struct Case {
        const char* name;
        const char* text;
        float width;
        std::vector<int> glyphsPerLine;
    };
    // Spaces make no glyphs, so "river river" counts 10 and not 11. At 1.5 words wide the second
    // word would end past 2 words, so it moves down whole. An empty line between two breaks still
    // counts as a line, with 0 glyphs. The 0.5 of slack covers rounding and any kerning beside the
    // space, which 2 * word + space leaves out.
    const Case cases[] = {
        {"all on one line", "river river", 3 * word, {10}},
        {"the second word moves down", "river river", 1.5f * word, {5, 5}},
        {"exactly fitting stays", "river river", 2 * word + space + 0.5f, {10}},
        {"explicit breaks", "river\n\nriver", 10 * word, {5, 0, 5}},
        {"a long word breaks between letters", "riverriverriver", 1.2f * word, {6, 6, 3}},
        {"no box width: no wrapping", "river river river", 0.0f, {15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextLayout layout;
        TextSettings settings;
        settings.size = size;
        settings.box = {c.width, 0.0f};
        layout.Build(*font, c.text, settings);
        // Fatal, because the loop below indexes Lines() by the expected count.
        ASSERT_EQ(layout.Lines().size(), c.glyphsPerLine.size());
        for (std::size_t i = 0; i < c.glyphsPerLine.size(); ++i) {
            EXPECT_EQ(layout.Lines()[i].glyphCount, c.glyphsPerLine[i]) << "line " << i;
            // A box width of 0 turns wrapping off, so there is no limit to hold the line to.
            if (c.width > 0.0f) {
                EXPECT_LE(layout.Lines()[i].width, c.width + 1e-3f);
            }
        }
    }
    TextLayout layout;
    TextSettings settings;
    settings.size = size;
    settings.box = {1.5f * word, 0.0f};
    layout.Build(*font, "river river", settings);
    EXPECT_NEAR(layout.Lines()[1].width, word, 1e-3f) << "the spaces before a moved word are dropped";
    // The first line holds glyphs 0 to 4, so glyph 5 is the 'r' that opens the second line. A
    // space kept there would push it to the right.
    EXPECT_NEAR(layout.Glyphs()[5].pen.x, 0.0f, 1e-3f);
}

TEST_F(TextLayoutTest, LinesAlignInTheBoxAndTheBlockAlignsVertically) {
    const float size = 20.0f;
    // Wide enough for the longer line, so the two lines come from the '\n' alone and not from
    // wrapping.
    const glm::vec2 box{300.0f, 200.0f};
    const float wide = LineWidth(U"Sweep the river", size);
    const float narrow = LineWidth(U"clean", size);
    // Two lines: ascent and descent once, plus one step from baseline to baseline.
    const float height = (font->Ascent() + font->Descent() + font->LineHeight()) * size;
    struct Case {
        TextAlign align;
        TextVerticalAlign vertical;
        float firstX, secondX, top;
    };
    // Each line is aligned by its own width, while the vertical setting moves the block as a
    // whole. Centred, a line starts at half the space it leaves free in the 300 wide box.
    const Case cases[] = {
        {TextAlign::Left, TextVerticalAlign::Top, 0.0f, 0.0f, 0.0f},
        {TextAlign::Center, TextVerticalAlign::Middle, (box.x - wide) / 2, (box.x - narrow) / 2,
         (box.y - height) / 2},
        {TextAlign::Right, TextVerticalAlign::Bottom, box.x - wide, box.x - narrow, box.y - height},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        TextLayout layout;
        TextSettings settings;
        settings.size = size;
        settings.box = box;
        settings.align = c.align;
        settings.verticalAlign = c.vertical;
        layout.Build(*font, "Sweep the river\nclean", settings);
        ASSERT_EQ(layout.Lines().size(), 2u);
        EXPECT_NEAR(layout.Lines()[0].x, c.firstX, 1e-3f);
        EXPECT_NEAR(layout.Lines()[1].x, c.secondX, 1e-3f);
        // Offset() is where the block starts in the box, and the first baseline lies one ascent
        // below it. Size() stays the height of the text, whatever the height of the box.
        EXPECT_NEAR(layout.Offset().y, c.top, 1e-3f);
        EXPECT_NEAR(layout.Lines()[0].baseline, c.top + font->Ascent() * size, 1e-3f);
        EXPECT_NEAR(layout.Size().y, height, 1e-3f);
        // Glyph pens sit on their line's baseline, starting at its left end.
        EXPECT_NEAR(layout.Glyphs()[0].pen.x, c.firstX, 1e-3f);
        // The last glyph is the 'n' of "clean", so it must sit on the second baseline.
        EXPECT_NEAR(layout.Glyphs().back().pen.y, layout.Lines()[1].baseline, 1e-3f);
    }
}

TEST_F(TextLayoutTest, Utf8IsDecodedAndMalformedBytesReadAsReplacements) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    // Some literals are split because a hex escape takes every hex digit that follows: "\xAC5"
    // would be read as one escape. A stray 0xFF costs one replacement and decoding goes on at 'b'.
    // A lead byte cut off by the end of the text gives one replacement, and the overlong pair
    // gives one for each of its two bytes.
    const Case cases[] = {
        {"Caf\xC3\xA9", U"Caf\u00E9"},
        {"\xE2\x82\xAC"
         "5",
         U"\u20AC5"},
        {"a\xFF"
         "b",
         U"a\uFFFDb"},
        {"\xC3", U"\uFFFD"},
        {"\xC0\xAF", U"\uFFFD\uFFFD"}, // an overlong '/'
        {"\xF0\x9F\x9A\xA4", U"\U0001F6A4"},
    };
    for (const Case& c : cases) {
        std::u32string got;
        std::size_t i = 0;
        char32_t cp = 0;
        // The call moves i past what it has read and returns false at the end. It has to move on
        // past malformed bytes too, or this loop would never finish.
        while (TextLayout::NextCodepoint(c.text, i, cp))
            got.push_back(cp);
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(TextLayoutTest, AddTextMakesOneGlyphQuadPerVisibleCharacter) {
    engine::DrawList2D list;
    TextSettings settings;
    settings.size = 32.0f;
    list.AddText(*font, "Go on!  Ok", settings, {10, 20}, {});
    // Seven visible characters: the three spaces make no quads. Fatal, because quads[0] is read
    // below.
    ASSERT_EQ(list.quads.size(), 7u);
    // The quads share one entry for the font's atlas, and their texture field is the index into
    // this list.
    ASSERT_EQ(list.textures.size(), 1u);
    EXPECT_EQ(list.textures[0], font->Atlas());
    for (const engine::Quad2D& q : list.quads) {
        EXPECT_EQ(q.kind, engine::QuadKind2D::Glyph);
        EXPECT_EQ(q.texture, 0);
        EXPECT_GT(q.size.x, 0.0f);
        EXPECT_GT(q.glyphSpread, 0.0f);
    }
    // The 'G' sits on the first baseline: its top above it, its bottom about on it.
    const engine::Quad2D& g = list.quads[0];
    // The position given to AddText is the top left of the text, not its baseline, and y grows
    // downwards.
    const float baseline = 20.0f + font->Ascent() * 32.0f;
    EXPECT_LT(g.position.y, baseline - 15.0f);
    EXPECT_NEAR(g.position.y + g.size.y, baseline, 10.0f);
    // The quad may begin a little to the left of the pen at x = 10, but by less than 8.
    EXPECT_GT(g.position.x, 10.0f - 8.0f);
}

// Needs no loaded font, so it stays outside the fixture.
TEST(Font, AMissingOrBrokenFileIsLoggedAndGivesNoFont) {
    testsupport::LogCapture log;
    EXPECT_EQ(Font::Load("no/such/font.ttf"), nullptr);
    EXPECT_TRUE(log.Contains("Font 'no/such/font.ttf': the file cannot be read")) << log.Dump();
    // The second argument only names the data in the log message.
    EXPECT_EQ(Font::FromMemory({'n', 'o', 'p', 'e'}, "junk"), nullptr);
    EXPECT_TRUE(log.Contains("Font 'junk': not a TrueType or OpenType font")) << log.Dump();
}
