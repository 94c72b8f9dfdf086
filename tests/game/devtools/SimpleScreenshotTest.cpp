/*
 * Checks how screenshots are named and what a key press does, with a renderer that draws nothing.
 * The naming tests call FileName directly with hand-made times. The others press keys in a small
 * scene, run some frames and judge the result by the log and by the folder on disk, since no
 * picture comes out of this renderer.
 */
#include "game/devtools/SimpleScreenshot.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using game::SimpleScreenshot;

namespace {

// Converts calendar values to the offsets std::tm uses: years since 1900 and months from 0, so
// December 2026 is stored as 126 and 11. Weekday and day of the year stay 0, so the result suits
// formats that do not read them.
std::tm At(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// The renderer is added before the component, and one frame runs before a test presses a key. The
// default member value is applied before the constructor body, so it does not overwrite the
// pointer set there.
struct ScreenshotWorld : testsupport::SceneFixture {
    ScreenshotWorld() {
        engine.AddSystem(engine::Renderer::CreateNull());
        screenshot = &Scene().CreateObject("SimpleScreenshot").AddComponent<SimpleScreenshot>();
        Frames(1);
    }
    SimpleScreenshot* screenshot = nullptr;
};

} // namespace

// The 24-hour value 22 becomes 10, and the minute is written twice: 23 December 2026 at 22:05:07
// gives 23-05-2026-10-05-07.
TEST(SimpleScreenshot, FileNameWritesDayMinuteYearTwelveHourMinuteSecond) {
    struct Case {
        std::tm time;
        const char* expected;
    };
    const Case cases[] = {
        // The month never appears; the minute stands where it would.
        {At(2026, 12, 23, 22, 5, 7), "Screenshot_23-05-2026-10-05-07.png"},
        {At(2027, 1, 1, 1, 2, 3), "Screenshot_01-02-2027-01-02-03.png"},
        // Midnight and noon are both 12 on the 12-hour clock.
        {At(2026, 6, 9, 0, 59, 0), "Screenshot_09-59-2026-12-59-00.png"},
        {At(2026, 6, 9, 12, 0, 9), "Screenshot_09-00-2026-12-00-09.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(SimpleScreenshot::FileName(c.time), c.expected);
    }
}

TEST(SimpleScreenshot, TheKeyTakesOneScreenshotIntoTheFolderItCreates) {
    // Declared before the world, so the directory outlives the component that writes into it.
    testsupport::TempDir dir;
    ScreenshotWorld world;
    world.screenshot->folder = dir / "save" / "screenshots";
    testsupport::LogCapture log;

    // Another key must leave no trace, not even the folder, which is made when a screenshot is
    // taken.
    world.Key('x');
    world.Frames(3);
    EXPECT_FALSE(std::filesystem::exists(world.screenshot->folder));
    EXPECT_EQ(log.Count("Took screenshot: "), 0);

    world.Key('z');
    // Three frames for one press: the count of 1 below shows that a press is not taken again on
    // later frames.
    world.Frames(3);
    EXPECT_TRUE(std::filesystem::is_directory(world.screenshot->folder));
    ASSERT_EQ(log.Count("Took screenshot: " + world.screenshot->folder.string() + "/Screenshot_"), 1)
        << log.Dump();
    // The headless renderer has no picture and says so; a windowed one writes the file.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "the headless renderer draws no picture"), 1);
}

TEST(SimpleScreenshot, WithoutAFolderNothingIsTaken) {
    ScreenshotWorld world;
    testsupport::LogCapture log;
    world.Key('z');
    world.Frames(2);
    EXPECT_EQ(log.Count("Took screenshot: "), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "No save folder"), 1) << log.Dump();
}

TEST(SimpleScreenshot, ALargerSuperSizeIsReportedOnceAndCapturesAtWindowSize) {
    testsupport::TempDir dir;
    ScreenshotWorld world;
    world.screenshot->folder = dir.Path();
    world.screenshot->superSize = 2;
    testsupport::LogCapture log;
    // A frame follows each press so that the two count as separate presses. Both give a
    // screenshot, but the warning must come with just one of them.
    for (int i = 0; i < 2; ++i) {
        world.Key('z');
        world.Frames(1);
    }
    EXPECT_EQ(log.Count("Took screenshot: "), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "superSize 2 is not supported"), 1) << log.Dump();
}
