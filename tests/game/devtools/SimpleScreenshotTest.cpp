/*
 * Checks how SimpleScreenshot names its pictures, picks a free name and answers its key. The
 * naming tests call FileName and FreePath directly with a fixed time. The others press keys in a
 * scene with a null renderer and read the log, because that renderer writes no picture to look for
 * on disk.
 */
#include "game/devtools/SimpleScreenshot.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using game::SimpleScreenshot;
using testsupport::TempDir;

namespace {

// Takes the date as it is written and shifts it to what std::tm holds, years since 1900 and months
// from 0: the year 2026 and month 12 become 126 and 11.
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

struct ScreenshotWorld : testsupport::SceneFixture {
    ScreenshotWorld() {
        engine.AddSystem(engine::Renderer::CreateNull());
        screenshot = &Scene().CreateObject("SimpleScreenshot").AddComponent<SimpleScreenshot>();
        // The component has already run a frame when a test sets folder or superSize, so the tests
        // also rely on both being read when the key is pressed.
        Frames(1);
    }
    SimpleScreenshot* screenshot = nullptr;
};

} // namespace

// The names once had no month and a 12-hour clock, so a later picture could take an earlier one's name.
TEST(SimpleScreenshot, FileNamesSortByTheTimeTheyWereTaken) {
    struct Case {
        std::tm time;
        int milliseconds, copy;
        const char* expected;
    };
    // Keep the rows in ascending order, since the sort check at the end depends on it. Copy 1 has
    // no suffix and sorts before _002 because '.' comes before '_' in ASCII. The zeros keep copy 2
    // before copy 12, as a plain _12 would sort before _2.
    const Case cases[] = {
        {At(2026, 12, 23, 22, 5, 7), 4, 1, "Screenshot_2026-12-23_22-05-07-004.png"},
        {At(2027, 1, 1, 1, 2, 3), 999, 1, "Screenshot_2027-01-01_01-02-03-999.png"},
        {At(2027, 1, 1, 13, 2, 3), 0, 1, "Screenshot_2027-01-01_13-02-03-000.png"},
        {At(2027, 1, 1, 13, 2, 3), 0, 2, "Screenshot_2027-01-01_13-02-03-000_002.png"},
        {At(2027, 1, 1, 13, 2, 3), 0, 12, "Screenshot_2027-01-01_13-02-03-000_012.png"},
    };
    std::vector<std::string> names;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        names.push_back(SimpleScreenshot::FileName(c.time, c.milliseconds, c.copy));
        EXPECT_EQ(names.back(), c.expected);
    }
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << "the cases are in the order they were taken";
}

TEST(SimpleScreenshot, ANameAlreadyOnDiskOrHandedOutIsNeverUsedAgain) {
    testsupport::TempDir dir;
    ScreenshotWorld world;
    world.screenshot->folder = dir.Path();
    const std::tm at = At(2027, 1, 2, 17, 58, 1);
    const std::filesystem::path first = world.screenshot->FreePath(at, 250);
    EXPECT_EQ(first.filename(), "Screenshot_2027-01-02_17-58-01-250.png");
    // The name just given now exists on disk, so asking again with the same time and milliseconds
    // has to move on to copy 2.
    TempDir::WriteFile(first, "an earlier picture");
    const std::filesystem::path second = world.screenshot->FreePath(at, 250);
    EXPECT_EQ(second.filename(), "Screenshot_2027-01-02_17-58-01-250_002.png");
    EXPECT_EQ(TempDir::ReadFile(first), "an earlier picture");
}

TEST(SimpleScreenshot, TwoPressesInARowGetTwoNames) {
    testsupport::TempDir dir;
    ScreenshotWorld world;
    world.screenshot->folder = dir.Path();
    testsupport::LogCapture log;
    // Two presses one frame apart can fall within the same millisecond, and no file reaches the
    // disk to mark the first name as taken. The names can then differ only if those handed out are
    // remembered.
    std::vector<std::string> taken;
    const std::size_t listener = engine::Log::AddListener([&](const engine::LogLine& line) {
        // rfind with position 0 matches only at the start of the text, so a line that merely
        // contains the words is not counted.
        if (line.text.rfind("Took screenshot: ", 0) == 0) taken.push_back(line.text);
    });
    world.Key('z');
    world.Frames(1);
    world.Key('z');
    world.Frames(1);
    // The listener writes to the local list, so it is removed before the assertion below can leave
    // the test early.
    engine::Log::RemoveListener(listener);
    ASSERT_EQ(taken.size(), 2u) << log.Dump();
    EXPECT_NE(taken[0], taken[1]);
}

TEST(SimpleScreenshot, TheKeyTakesOneScreenshotIntoTheFolderItCreates) {
    testsupport::TempDir dir;
    ScreenshotWorld world;
    world.screenshot->folder = dir / "save" / "screenshots";
    testsupport::LogCapture log;

    // Another key must not even create the folder: it appears with the first picture, including
    // the missing parent "save".
    world.Key('x');
    world.Frames(3);
    EXPECT_FALSE(std::filesystem::exists(world.screenshot->folder));
    EXPECT_EQ(log.Count("Took screenshot: "), 0);

    world.Key('z');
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
    // The fixture leaves folder unset, so the press has to end in a single warning.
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
    // The second press shows both halves of the rule: it still takes a picture, but does not
    // repeat the warning.
    for (int i = 0; i < 2; ++i) {
        world.Key('z');
        world.Frames(1);
    }
    EXPECT_EQ(log.Count("Took screenshot: "), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "superSize 2 is not supported"), 1) << log.Dump();
}
