/*
 * Checks the text component's size fitting, line breaking and UTF-8 decoding. Fitting runs through
 * a whole world, as it depends on the rectangle and takes effect in a frame; line breaking and
 * decoding are called directly with fixed metrics or bytes. With monospace metrics the expected
 * sizes and widths can be worked out by hand.
 */
#include "engine/ui/Text.h"
#include "engine/ui/MonospaceFontMetrics.h"
#include "tests/engine/ui/UIWorld.h"

#include <gtest/gtest.h>

using engine::MonospaceFontMetrics;
using engine::Text;
using engine::TextLine;
using uitest::UIWorld;

// The stand-in metrics: every character advances 0.6 of the size, lines are 1.2 of the size apart.

TEST(Text, BestFitFindsTheLargestWholeSizeThatFits) {
    struct Case {
        const char* name;
        const char* text;
        glm::vec2 rect;
        bool wrap;
        float minSize, maxSize;
        float expected;
    };
    // Sizes are whole numbers, rounded down: 300 / 6.6 is 45.45 and gives 45, 60 / 1.2 gives 50,
    // and three explicit lines in 120 units give 120 / 3.6, so 33. The minimum holds even if the
    // text then overflows.
    const Case cases[] = {
        // 11 characters on one line: 6.6 × size <= 300.
        {"one line, width bound", "HELLO WORLD", {300, 100}, false, 10, 80, 45},
        {"one line, height bound", "HI", {300, 60}, false, 10, 80, 50},
        // Wrapped in two lines: 3 × size <= 200 and 2.4 × size <= 200.
        {"wrapping allows more", "HELLO WORLD", {200, 200}, true, 10, 80, 66},
        {"without wrapping", "HELLO WORLD", {200, 200}, false, 10, 80, 30},
        {"capped by the maximum", "HI", {1000, 1000}, false, 10, 40, 40},
        {"nothing fits: the minimum", "A RATHER LONG LABEL", {50, 10}, true, 12, 40, 12},
        {"explicit line breaks count", "AB\nCD\nEF", {1000, 120}, false, 10, 80, 33},
        {"empty text takes the maximum", "", {10, 10}, true, 10, 80, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIWorld ui;
        engine::UIRect& rect = ui.Box(ui.Root(), "Label", {0, 0}, c.rect);
        Text& text = rect.Object().AddComponent<Text>();
        text.text = c.text;
        text.wrap = c.wrap;
        text.autoFit = true;
        text.minSize = c.minSize;
        text.maxSize = c.maxSize;
        ui.Frames(1);
        EXPECT_EQ(text.ResolvedSize(), c.expected);
    }
}

TEST(Text, BestFitFollowsTheTextAndTheRectangle) {
    UIWorld ui;
    engine::UIRect& rect = ui.Box(ui.Root(), "Label", {0, 0}, {300, 100});
    Text& text = rect.Object().AddComponent<Text>();
    text.text = "HELLO WORLD";
    text.wrap = false;
    text.autoFit = true;
    text.maxSize = 80;
    ui.Frames(1);
    EXPECT_EQ(text.ResolvedSize(), 45);
    // Five characters would allow 300 / 3 = 100 by width and 83 by height, so the maximum of 80
    // decides. At a width of 150 the limit becomes 150 / 3 = 50.
    text.text = "HELLO";
    ui.Frames(1);
    EXPECT_EQ(text.ResolvedSize(), 80);
    rect.sizeDelta.x = 150;
    ui.Frames(1);
    EXPECT_EQ(text.ResolvedSize(), 50);
    // With fitting off, the plain font size applies again and the fitted one is not kept.
    text.autoFit = false;
    text.fontSize = 20;
    ui.Frames(1);
    EXPECT_EQ(text.ResolvedSize(), 20);
}

TEST(Text, WrapsAtSpacesAndInsideWordsLongerThanTheLine) {
    const MonospaceFontMetrics metrics; // size 10: 6 units per character
    Text text;
    // Returns the lines as strings cut out by their byte ranges. It replaces text.text on each
    // call but leaves text.wrap as the test last set it.
    const auto lines = [&](const char* s, float width) {
        text.text = s;
        std::vector<TextLine> out;
        text.BreakLines(metrics, 10, width, out);
        std::vector<std::string> parts;
        for (const TextLine& line : out)
            parts.push_back(text.text.substr(line.begin, line.end - line.begin));
        return parts;
    };
    using Lines = std::vector<std::string>;
    // 48 units hold eight characters, which would end inside WORLD, so the break moves back to the
    // space and the space belongs to neither line.
    EXPECT_EQ(lines("HELLO WORLD", 48), (Lines{"HELLO", "WORLD"}));
    // Eleven characters need exactly 66 units; a line that just fits must not break.
    EXPECT_EQ(lines("HELLO WORLD", 66), (Lines{"HELLO WORLD"}));
    // A run of spaces at a break disappears as a whole and leaves no empty line.
    EXPECT_EQ(lines("A  B", 6), (Lines{"A", "B"}));
    // A word without spaces is cut after four characters, 24 / 6, so that breaking always moves
    // forward.
    EXPECT_EQ(lines("ABCDEFGHIJ", 24), (Lines{"ABCD", "EFGH", "IJ"}));
    // Two breaks in a row keep the empty line between them.
    EXPECT_EQ(lines("ONE\n\nTWO", 1000), (Lines{"ONE", "", "TWO"}));
    text.wrap = false;
    EXPECT_EQ(lines("HELLO WORLD", 6), (Lines{"HELLO WORLD"}));
    text.wrap = true;
    // Widths leave trailing spaces out; multi-byte characters count once.
    text.text = "\xC3\xA9t\xC3\xA9  ";
    std::vector<TextLine> out;
    text.BreakLines(metrics, 10, 1000, out);
    ASSERT_EQ(out.size(), 1u);
    // Three visible characters of 6 units make 18, although they take five bytes and two spaces
    // follow.
    EXPECT_FLOAT_EQ(out[0].width, 18);
}

// Decoding moves forward even on bad input, or the loop below would never end. A lead byte without
// its continuation uses up one byte only, so the four bad bytes after the letter give four
// replacement characters.
TEST(Text, MalformedUtf8DecodesToReplacementCharacters) {
    const std::string bytes = "a\xC3\xFF\xE2\x82";
    std::size_t pos = 0;
    std::vector<char32_t> out;
    while (pos < bytes.size())
        out.push_back(Text::DecodeUtf8(bytes, pos));
    EXPECT_EQ(out, (std::vector<char32_t>{U'a', U'\uFFFD', U'\uFFFD', U'\uFFFD', U'\uFFFD'}));
    // An overlong form spells a character in more bytes than it needs, here a slash in two. It is
    // refused as one unit: one replacement character, with pos past both bytes.
    const std::string overlong = "\xC0\xAF";
    pos = 0;
    EXPECT_EQ(Text::DecodeUtf8(overlong, pos), U'\uFFFD');
    EXPECT_EQ(pos, 2u);
}
