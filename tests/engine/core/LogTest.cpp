/*
 * Checks how colour tags in log text are rendered and what a capture receives. RenderMarkup turns
 * tags into ANSI escapes or strips them, while LogCapture sees the text before rendering.
 */
#include "engine/core/Log.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using engine::Log;
using engine::LogLevel;

TEST(Log, MarkupBecomesAnsiColoursOrPlainText) {
    struct Case {
        const char* in;
        bool ansi;
        const char* out;
    };
    // An unknown colour loses its tags but keeps its text, an unclosed tag gets a reset at the
    // end, and a tag without its closing bracket stays as written.
    const Case cases[] = {
        {"<color=green>[ObrikTracker] </color>Level 1 started.", false, "[ObrikTracker] Level 1 started."},
        {"<color=green>[ObrikTracker] </color>Level 1 started.", true,
         "\x1b[32m[ObrikTracker] \x1b[0mLevel 1 started."},
        {"<color=orange>[Levels] </color>x", true, "\x1b[38;5;208m[Levels] \x1b[0mx"},
        {"plain", true, "plain"},
        {"<color=nope>a</color>", false, "a"},
        {"unclosed <color=red>tag", true, "unclosed \x1b[31mtag\x1b[0m"},
        {"broken <color=red", false, "broken <color=red"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Log::RenderMarkup(c.in, c.ansi), c.out);
    }
}

TEST(Log, CaptureSeesLevelsAndRawText) {
    testsupport::LogCapture capture;
    Log::Info("<color=green>[X] </color>hello");
    Log::Warning("careful");
    Log::Error("broken");
    ASSERT_EQ(capture.Lines().size(), 3u);
    EXPECT_EQ(capture.Lines()[0].text, "<color=green>[X] </color>hello");
    // Without a text argument, Count takes in each captured line of that level.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error, "broken"), 1);
}
