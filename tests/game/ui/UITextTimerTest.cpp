/*
 * Runs a countdown timer frame by frame and checks the text it writes into the Text component on
 * its own object. InitTimer starts a count in seconds, frames of 1/60 s use it up, and reaching
 * zero raises OnTimerUp. The last test calls the two static helpers directly: ParseFormat turns a
 * pattern into numbered slots, which FormatTime then fills.
 */
#include "game/ui/UITextTimer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "tests/game/ui/UITestScene.h"

#include <gtest/gtest.h>

using Format = game::UITextTimer::Format;
using game::UITextTimer;
using uitest::UITestScene;

TEST(UITextTimer, ShowsTheSecondsLeftInItsFormat) {
    struct Case {
        const char* name;
        Format format;
        const char* pattern;
        int seconds;
        const char* afterOneFrame;
        const char* afterOneSecond; // and one more frame
    };
    // Seconds left are rounded up: one frame into 125 s, 124.98 still reads 02:05. The largest
    // unit does not wrap, so 6000 s reads 100:00.
    const Case cases[] = {
        {"minutes, default pattern", Format::MINUTES, "", 125, "02:05", "02:04"},
        {"minutes, own pattern", Format::MINUTES, "[M]m [S]s", 125, "02m 05s", "02m 04s"},
        {"hours", Format::HOURS, "", 3725, "01:02:05", "01:02:04"},
        {"hours, own pattern", Format::HOURS, "[H]h[M]", 7265, "02h01", "02h01"},
        {"seconds", Format::SECONDS, "", 42, "42", "41"},
        {"seconds, braces are text", Format::SECONDS, "{[S]}", 9, "{9}", "{8}"},
        {"minutes beyond an hour", Format::MINUTES, "", 6000, "100:00", "99:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UITestScene s;
        auto& text = UITestScene::Box(s.canvas.Object(), "Timer", {0, 0}, {400, 100})
                         .Object()
                         .AddComponent<engine::Text>();
        auto& timer = text.Object().AddComponent<UITextTimer>();
        timer.format = c.format;
        timer.formattingString = c.pattern;
        timer.InitTimer(c.seconds);
        s.engine.Frame();
        EXPECT_EQ(text.text, c.afterOneFrame);
        s.Frames(60);
        EXPECT_EQ(text.text, c.afterOneSecond);
    }
}

TEST(UITextTimer, EndsAtZeroAndRaisesOnTimerUpOnce) {
    UITestScene s;
    auto& text = UITestScene::Box(s.canvas.Object(), "Timer", {0, 0}, {400, 100})
                     .Object()
                     .AddComponent<engine::Text>();
    auto& timer = text.Object().AddComponent<UITextTimer>();
    int up = 0;
    engine::Subscription done = timer.OnTimerUp.Subscribe([&] { ++up; });
    timer.InitTimer(2);
    // After 119 of 120 frames 1/60 s is left, which rounds up to 00:01.
    s.Frames(119);
    EXPECT_EQ(text.text, "00:01");
    EXPECT_EQ(up, 0);
    // Frame 121 lies one past the exact end, so rounding in the summed frame times cannot leave a
    // remainder.
    s.Frames(2);
    EXPECT_EQ(text.text, "00:00");
    EXPECT_EQ(up, 1);
    EXPECT_FALSE(timer.updating);
    s.Frames(60);
    EXPECT_EQ(up, 1);
    // A new start runs again.
    timer.InitTimer(1);
    s.Frames(61);
    EXPECT_EQ(up, 2);
}

TEST(UITextTimer, ParsedPatternsNumberTheSlots) {
    // Slots count from the format's largest unit, so {0} is hours here but minutes for MINUTES.
    EXPECT_EQ(UITextTimer::ParseFormat(Format::HOURS, "[H]:[M]:[S]"), "{0}:{1}:{2}");
    EXPECT_EQ(UITextTimer::ParseFormat(Format::MINUTES, ""), "{0}:{1}");
    EXPECT_EQ(UITextTimer::ParseFormat(Format::SECONDS, ""), "{0}");
    EXPECT_EQ(UITextTimer::FormatTime(Format::MINUTES, "{0}:{1}", 0), "00:00");
}
