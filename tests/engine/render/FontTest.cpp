/*
 * Bakes the shipped font and checks its glyphs, metrics, kerning and atlas, then feeds the loaders
 * a missing path and junk bytes, which must log the reason and return null.
 */
#include "engine/render/Font.h"

#include "engine/render/Texture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>

using engine::Font;

namespace {

const std::string FONT_PATH = std::string(RIVERSWEEP_SOURCE_DIR) + "/data/fonts/Quicksand-Bold.ttf";

} // namespace

TEST(Font, TheShippedFontBakesEveryPrintableAsciiCharacter) {
    const std::shared_ptr<Font> font = Font::Load(FONT_PATH);
    // An assertion, not an expectation: the lines below dereference the font.
    ASSERT_NE(font, nullptr) << FONT_PATH;
    // 0x20 to 0x7E are 95 characters, space included.
    for (char32_t c = 0x20; c <= 0x7E; ++c)
        EXPECT_TRUE(font->HasGlyph(c)) << static_cast<int>(c);
    EXPECT_GT(font->Ascent(), 0.5f);
    EXPECT_GT(font->Descent(), 0.1f);
    EXPECT_GT(font->KerningPairs(), 0u) << "the font kerns pairs such as AV";
    // Negative kerning moves the V closer to the A.
    EXPECT_LT(font->Kerning(U'A', U'V'), 0.0f);
    ASSERT_NE(font->Atlas(), nullptr);
    EXPECT_EQ(font->Atlas()->GetFilter(), engine::Texture::Filter::Linear);
    // A character the font lacks is drawn and measured as its stand-in.
    EXPECT_FALSE(font->HasGlyph(U'\u4E2D'));
    EXPECT_EQ(font->FindGlyph(U'\u4E2D'), font->FindGlyph(U'?'));
    EXPECT_EQ(font->Advance(U'\u4E2D'), font->Advance(U'?'));
}

TEST(Font, AMissingOrBrokenFileIsLoggedAndGivesNoFont) {
    // The capture starts before the loads, so it sees both messages.
    testsupport::LogCapture log;
    EXPECT_EQ(Font::Load("no/such/font.ttf"), nullptr);
    EXPECT_TRUE(log.Contains("Font 'no/such/font.ttf': the file cannot be read")) << log.Dump();
    EXPECT_EQ(Font::FromMemory({'n', 'o', 'p', 'e'}, "junk"), nullptr);
    EXPECT_TRUE(log.Contains("Font 'junk': not a TrueType or OpenType font")) << log.Dump();
}
