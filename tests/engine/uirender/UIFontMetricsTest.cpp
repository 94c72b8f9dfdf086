// The UI's font metrics over the shipped font: measurement, glyph boxes and atlas coordinates, characters the
// font lacks, fonts by name, and the glyph quads the UI pass makes from them.
#include "engine/uirender/UIFontMetrics.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"
#include "engine/uirender/UITextureTable.h"
#include "tests/engine/ui/UIWorld.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

using engine::GlyphInfo;
using engine::UIFontMetrics;

namespace {

// The font is loaded once for the suite and shared; the texture table and the metrics are members,
// made anew for each test, so fonts added by one test are not seen by the next.
class UIFontMetricsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        font = engine::Font::Load(std::string(RIVERSWEEP_SOURCE_DIR) + "/data/" +
                                  UIFontMetrics::DEFAULT_FONT_FILE);
    }
    // Gives up the suite's share of the font when its tests are done, rather than at program exit.
    static void TearDownTestSuite() { font.reset(); }
    void SetUp() override {
        // A failed load surfaces here. A fatal failure in `SetUp` skips the test body, so the
        // tests can use `font` without checking it.
        ASSERT_NE(font, nullptr) << "the shipped font must load";
        // The first font added takes id 0, the id the tests pass for the default font.
        metrics.AddFont(UIFontMetrics::DEFAULT_FONT_NAME, font);
    }

    static std::shared_ptr<engine::Font> font;
    // Has to be declared before `metrics`, which is built with a reference to it: members are
    // initialised in the order of declaration.
    engine::UITextureTable textures;
    UIFontMetrics metrics{textures};
};

// A static data member that is not inline needs this one definition outside the class.
std::shared_ptr<engine::Font> UIFontMetricsTest::font;

} // namespace

// Sizes enter as a plain factor, so the measure at 20 is half the one at 40 for advances, line
// height and kerning.
TEST_F(UIFontMetricsTest, WideLettersAdvanceFurtherAndEverythingScalesWithTheSize) {
    const GlyphInfo w = metrics.Glyph(0, U'W', 40.0f);
    const GlyphInfo i = metrics.Glyph(0, U'i', 40.0f);
    EXPECT_GT(i.advance, 0.0f);
    EXPECT_GT(w.advance, i.advance);
    // Doubling the smaller result would fail if advances were rounded to whole pixels.
    EXPECT_FLOAT_EQ(metrics.Glyph(0, U'W', 20.0f).advance * 2.0f, w.advance);

    EXPECT_GT(metrics.Ascent(0, 40.0f), 0.0f);
    EXPECT_GT(metrics.LineHeight(0, 40.0f), metrics.Ascent(0, 40.0f))
        << "the descent lies below the baseline";
    EXPECT_FLOAT_EQ(metrics.LineHeight(0, 20.0f) * 2.0f, metrics.LineHeight(0, 40.0f));
    // The font keeps kerning for a size of 1, and the metrics multiply it by the size asked for.
    EXPECT_FLOAT_EQ(metrics.Kerning(0, U'A', U'V', 40.0f), font->Kerning(U'A', U'V') * 40.0f);
}

TEST_F(UIFontMetricsTest, GlyphBoxesStandOnTheBaselineAndNameTheirPartOfTheAtlas) {
    const float size = 48.0f;
    // A tall letter, one with a descender, a round one and a dot: different ink shapes that have
    // to meet the same rules.
    for (const char32_t c : {U'H', U'g', U'o', U'.'}) {
        SCOPED_TRACE(static_cast<int>(c));
        const GlyphInfo g = metrics.Glyph(0, c, size);
        ASSERT_TRUE(g.visible);
        EXPECT_TRUE(g.distanceField);
        EXPECT_EQ(g.texture, metrics.AtlasTexture(0));
        // Draw runs carry a texture as a number, so the table must be able to turn that number
        // back into the atlas it was given for.
        EXPECT_EQ(textures.Find(g.texture), font->Atlas()) << "the id leads back to the font's atlas";
        // The box carries the distance field's padding around the ink, so it reaches below the baseline.
        EXPECT_LT(g.min.y, 0.0f);
        EXPECT_GT(g.max.y, 0.0f);
        EXPECT_LT(g.min.x, g.max.x);
        // The box may rise above the ascent by the field's padding, so the limit leaves room for
        // twice the widest outline at this size.
        EXPECT_LE(g.max.y, metrics.Ascent(0, size) + size * font->MaxOutline() * 2.0f);
        // Atlas rows run up from the bottom: the top-left corner has the larger v.
        EXPECT_LT(g.uv.x, g.uv.z);
        // The uv box is stored as left, top, right, bottom, hence y against w for the vertical
        // pair.
        EXPECT_GT(g.uv.y, g.uv.w);
        for (int k = 0; k < 4; ++k) {
            EXPECT_GE(g.uv[k], 0.0f);
            EXPECT_LE(g.uv[k], 1.0f);
        }
        // The box and its atlas part have the same size at the bake size.
        const float texels = (g.uv.z - g.uv.x) * static_cast<float>(font->Atlas()->Width());
        // Box widths scale with the size and atlas texels do not. With a bake size of 32, say, a
        // box 24 wide at size 48 would take 24 * 32 / 48 = 16 texels.
        EXPECT_NEAR(texels, (g.max.x - g.min.x) * font->BakeSize() / size, 0.01f);
    }
    // Guards against glyphs that all point at the same part of the atlas, which the checks inside
    // the loop would let through.
    EXPECT_NE(metrics.Glyph(0, U'H', size).uv, metrics.Glyph(0, U'o', size).uv);
}

TEST_F(UIFontMetricsTest, BlanksControlsAndMissingCharactersAreHandled) {
    const float size = 30.0f;
    const GlyphInfo question = metrics.Glyph(0, U'?', size);
    const GlyphInfo space = metrics.Glyph(0, U' ', size);
    struct Case {
        const char* what;
        char32_t code;
        bool visible;
        float advance;
    };
    const Case cases[] = {
        {"space", U' ', false, space.advance},
        {"tab advances like a space", U'\t', false, space.advance},
        {"a control character draws nothing", U'\x01', false, 0.0f},
        {"delete draws nothing", U'\x7F', false, 0.0f},
        {"a character the font lacks draws its stand-in", U'\u4E2D', true, question.advance},
        {"the replacement character likewise", U'\uFFFD', true, question.advance},
    };
    // The space and tab rows compare against this advance, so it has to be shown positive on its
    // own or they would accept zero.
    EXPECT_GT(space.advance, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GlyphInfo g = metrics.Glyph(0, c.code, size);
        EXPECT_EQ(g.visible, c.visible);
        EXPECT_FLOAT_EQ(g.advance, c.advance);
        if (c.visible) {
            EXPECT_EQ(g.uv, question.uv);
        } else {
            // Texture 0 goes with an invisible glyph; laying out text still needs its advance.
            EXPECT_EQ(g.texture, 0) << "nothing to draw";
        }
    }
}

// Ids are positions in order of adding, and a lookup that fails falls back to id 0, so callers get
// a usable font without handling an error.
TEST_F(UIFontMetricsTest, FontsAreFoundByNameAndUnknownNamesGetTheDefault) {
    auto small = engine::Font::Load(
        std::string(RIVERSWEEP_SOURCE_DIR) + "/data/" + UIFontMetrics::DEFAULT_FONT_FILE, {24.0f, 4});
    ASSERT_NE(small, nullptr);
    // The fixture's font already holds 0, so the next one is 1.
    const int id = metrics.AddFont("Small", small);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(metrics.FindFont("Small"), 1);
    EXPECT_EQ(metrics.FindFont(UIFontMetrics::DEFAULT_FONT_NAME), 0);
    EXPECT_EQ(metrics.FindFont(""), 0);
    EXPECT_EQ(metrics.FindFont("NoSuchFont"), 0);
    EXPECT_EQ(metrics.GetFont(1), small.get());
    EXPECT_NE(metrics.AtlasTexture(1), metrics.AtlasTexture(0)) << "each font has its own atlas";
    EXPECT_EQ(metrics.Glyph(1, U'A', 20.0f).texture, metrics.AtlasTexture(1));
    EXPECT_EQ(metrics.GetFont(7), font.get()) << "a stale id reads as the default";

    // Replacing keeps the id, so text that has looked the font up before goes on with the new one.
    EXPECT_EQ(metrics.AddFont("Small", font), 1) << "a name added again is replaced";
    EXPECT_EQ(metrics.GetFont(1), font.get());
    // A null font is refused with -1 and takes no place, which the count of two below confirms:
    // the default and "Small".
    EXPECT_EQ(metrics.AddFont("None", nullptr), -1);
    EXPECT_EQ(metrics.FontCount(), 2u);
}

// A plain test without the fixture, so no font is added. The metrics then answer with the
// monospace numbers and text can still be measured and laid out.
TEST(UIFontMetricsWithoutFont, MeasuresLikeTheMonospaceStandIn) {
    engine::UITextureTable textures;
    const UIFontMetrics metrics(textures);
    const engine::MonospaceFontMetrics monospace;
    EXPECT_EQ(metrics.FindFont("Anything"), 0);
    // Id 0 is given out even with no font behind it, so a caller that wants the font itself has to
    // check for null.
    EXPECT_EQ(metrics.GetFont(0), nullptr);
    EXPECT_FLOAT_EQ(metrics.LineHeight(0, 20.0f), monospace.LineHeight(0, 20.0f));
    EXPECT_FLOAT_EQ(metrics.Ascent(0, 20.0f), monospace.Ascent(0, 20.0f));
    const GlyphInfo g = metrics.Glyph(0, U'W', 20.0f);
    EXPECT_FLOAT_EQ(g.advance, monospace.Glyph(0, U'W', 20.0f).advance);
    EXPECT_EQ(g.texture, 0);
}

TEST_F(UIFontMetricsTest, TheUIPassMakesDistanceFieldGlyphQuadsFromTheAtlas) {
    uitest::UIWorld ui;
    ui.router.SetFontMetrics(&metrics);
    engine::UIRect& box = ui.Box(ui.Root(), "Label", {100, 100}, {600, 200});
    auto& text = box.Object().AddComponent<engine::Text>();
    text.text = "Wi i";
    text.fontSize = 60.0f;
    text.outlineWidth = 3.0f;
    ui.Frames(1);

    const engine::UIDrawList& list = ui.router.DrawList();
    // Three glyphs with ink, each over one grown copy in the outline colour.
    ASSERT_EQ(list.QuadCount(), 3u * 2u);
    ASSERT_EQ(list.runs.size(), 1u) << "one atlas, one run";
    EXPECT_EQ(list.runs[0].texture, metrics.AtlasTexture(0));
    for (const engine::UIVertex& v : list.vertices)
        EXPECT_EQ(v.shade, static_cast<float>(engine::UIShade::DistanceGlyph));
    // The line is as wide as the font says, and centred in the box.
    const float width = text.Measure(metrics, 60.0f, 600.0f).x;
    // The sum of four advances and the kerning of the three neighbouring pairs, the space
    // included, in the order of the text.
    const float expected = metrics.Glyph(0, U'W', 60.0f).advance +
                           2.0f * metrics.Glyph(0, U'i', 60.0f).advance +
                           metrics.Glyph(0, U' ', 60.0f).advance + metrics.Kerning(0, U'W', U'i', 60.0f) +
                           metrics.Kerning(0, U'i', U' ', 60.0f) + metrics.Kerning(0, U' ', U'i', 60.0f);
    EXPECT_NEAR(width, expected, 1e-3f);
    // The outline of the whole text comes first, then the glyphs themselves, at the same places.
    for (int k = 0; k < 4; ++k) {
        // `grow` carries the outline width in pixels. The box keeps its position and the shader
        // widens the ink, which is why both copies have equal corners.
        EXPECT_EQ(list.vertices[k].grow, 3.0f);
        EXPECT_EQ(list.vertices[k].color, text.outlineColor);
        EXPECT_EQ(list.vertices[3 * 4 + k].grow, 0.0f);
        EXPECT_EQ(list.vertices[3 * 4 + k].position, list.vertices[k].position);
    }
    const engine::UIVertex& first = list.vertices[3 * 4];
    const float penStart = 100.0f + (600.0f - width) * 0.5f;
    // The quad begins at the glyph's own left edge, which includes the padding, and not at the
    // pen.
    EXPECT_NEAR(first.position.x, penStart + metrics.Glyph(0, U'W', 60.0f).min.x, 1e-3f);
}
