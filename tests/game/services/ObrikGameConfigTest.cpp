/*
 * Tests the record of remote settings: its defaults, the overlay of a JSON file or object on top
 * of them, and its conversion back to JSON. The overlay works key by key, so a bad entry costs one
 * warning and keeps that field's current value while its neighbours are still applied. A file that
 * can't be read as a JSON object is refused as a whole: OverlayFromFile returns false, logs one
 * error and leaves the record equal to a fresh one.
 */
#include "game/services/ObrikGameConfig.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/stat.h>

using engine::LogLevel;
using game::ObrikGameConfig;

TEST(ObrikGameConfig, FreshRecordHoldsTheRemoteDefaults) {
    const ObrikGameConfig config;
    // These values are what the game runs on when no override is given, and the access tests rely
    // on several of them, such as the level 2 and the 15 to 30 reward.
    EXPECT_EQ(config.none, -1);
    EXPECT_EQ(config.rate_us_after_level, 2);
    EXPECT_EQ(config.continue_count, 1);
    EXPECT_FLOAT_EQ(config.no_thanks_delay, 3.0f);
    EXPECT_EQ(config.environment_color, 0);
    EXPECT_EQ(config.environment_rotation_enabled, 0);
    EXPECT_EQ(config.environment_rotation_list, "[]");
    EXPECT_EQ(config.environment_rotation_threshold, 1);
    EXPECT_EQ(config.haptic_enabled, "[1,1,1,1,1]");
    EXPECT_EQ(config.disabled_levels_version, -1);
    EXPECT_EQ(config.camera_index, 0);
    EXPECT_FLOAT_EQ(config.continue_min_progress_required, 0.25f);
    EXPECT_EQ(config.reward_gamewinbasic_min, 15);
    EXPECT_EQ(config.reward_gamewinbasic_max, 30);
    EXPECT_EQ(config.reward_gamewinspecial_min, 50);
    EXPECT_EQ(config.reward_gamewinspecial_max, 60);
    EXPECT_EQ(config.customize_prices_firstpage, "[250, 500, 1000, 1500, 2000, 3000, 4000, 5000]");
}

TEST(ObrikGameConfig, FileOverlaysKnownKeysAndWarnsAboutTheRest) {
    testsupport::TempDir dir;
    const auto file = dir / "remote.json";
    // Four keys are valid and five are not. The bad ones are an unknown name, a text and a
    // fraction where whole numbers belong, an array where a text belongs, and 9999999999, which is
    // above the 32-bit limit of 2147483647.
    testsupport::TempDir::WriteFile(file, R"({
        // comments are allowed, so a test configuration can say what it is for
        "continue_count": 3,
        "no_thanks_delay": 1,
        "continue_min_progress_required": 0.5,
        "haptic_enabled": "[1,0]",
        "colour_of_the_day": 4,
        "rate_us_after_level": "five",
        "camera_index": 2.5,
        "customize_prices_firstpage": [1, 2],
        "reward_gamewinbasic_max": 9999999999
    })");
    testsupport::LogCapture log;
    ObrikGameConfig config;
    // Bad entries do not make the overlay fail; true means the file itself was read as a JSON
    // object.
    EXPECT_TRUE(config.OverlayFromFile(file));

    EXPECT_EQ(config.continue_count, 3);
    // The file holds the whole number 1, which a fractional field accepts, while the whole-number
    // field camera_index refuses 2.5 and does not round it.
    EXPECT_FLOAT_EQ(config.no_thanks_delay, 1.0f);
    EXPECT_FLOAT_EQ(config.continue_min_progress_required, 0.5f);
    EXPECT_EQ(config.haptic_enabled, "[1,0]");
    EXPECT_EQ(config.rate_us_after_level, 2);
    EXPECT_EQ(config.camera_index, 0);
    // List settings are stored as text that holds JSON, so a real JSON array is the wrong type
    // here even though its content looks right.
    EXPECT_EQ(config.customize_prices_firstpage, ObrikGameConfig{}.customize_prices_firstpage);
    EXPECT_EQ(config.reward_gamewinbasic_max, 30);

    const std::string origin = file.string() + ": ";
    // One warning for each bad key, so the total also proves that the four valid keys raised none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 5) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Warning, origin + "colour_of_the_day: unknown remote key, ignored"), 1);
    EXPECT_EQ(
        log.Count(LogLevel::Warning,
                  origin + "rate_us_after_level: expected a 32-bit whole number, got \"five\"; keeping 2"),
        1);
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        origin + "camera_index: expected a 32-bit whole number, got 2.5; keeping 0"),
              1);
    EXPECT_EQ(log.Count(LogLevel::Warning, origin + "customize_prices_firstpage: expected a text"), 1);
    EXPECT_EQ(
        log.Count(LogLevel::Warning, origin + "reward_gamewinbasic_max: expected a 32-bit whole number"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(ObrikGameConfig, UnreadableFileLogsOneErrorNamingItAndKeepsTheDefaults) {
    testsupport::TempDir dir;
    struct Case {
        const char* name;
        const char* content; // null: the file does not exist
    };
    // The three ways to fail are text that breaks off after a comma, no file at all, and valid
    // JSON whose top level is an array and not an object.
    const Case cases[] = {
        {"malformed.json", R"({"continue_count": 3,)"},
        {"missing.json", nullptr},
        {"array.json", "[1, 2]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir / c.name;
        if (c.content) testsupport::TempDir::WriteFile(file, c.content);
        testsupport::LogCapture log;
        ObrikGameConfig config;
        EXPECT_FALSE(config.OverlayFromFile(file));
        EXPECT_EQ(config, ObrikGameConfig{});
        ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find(file.string()), std::string::npos) << log.Lines()[0].text;
    }
}

TEST(ObrikGameConfig, JsonRoundTripGivesAnEqualRecord) {
    ObrikGameConfig original;
    original.rate_us_after_level = 7;
    // 1.75 has an exact binary form, so the strict comparison after the round trip is not upset by
    // rounding.
    original.no_thanks_delay = 1.75f;
    original.environment_rotation_list = "[3,1]";
    original.reward_gamewinspecial_max = 90;
    const nlohmann::json json = original.ToJson();
    // One key for each field checked in the defaults test; a new field changes this number and
    // needs a line there as well.
    EXPECT_EQ(json.size(), 17u);

    testsupport::LogCapture log;
    ObrikGameConfig copy;
    copy.Overlay(json, "round trip");
    EXPECT_EQ(copy, original);
    // ToJson must write names and types that Overlay accepts, or the copy would leave warnings
    // here.
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

// The override is outside input: whatever stands at its path is refused with one error naming the file, never
// thrown on, waited on or echoed whole, and the record keeps every default.
TEST(ObrikGameConfig, AHostileOverrideFileChangesNothing) {
    testsupport::TempDir dir;
    const auto fifo = dir / "fifo.json";
    // Opening a pipe for reading normally blocks until a writer appears, and none does here, so
    // the file type has to be checked before the open or the test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::filesystem::create_directory(dir / "folder.json");
    // The filler alone is as long as the limit, and the 12 characters of JSON around it push the
    // file over.
    testsupport::TempDir::WriteFile(
        dir / "huge.json", "{\"none\": \"" + std::string(ObrikGameConfig::MAX_OVERRIDE_BYTES, 'x') + "\"}");
    // 1e400 is beyond the range of a double, whose largest value is about 1.8e308, so the number
    // is reported as invalid JSON and not stored as infinity.
    testsupport::TempDir::WriteFile(dir / "overflow.json", R"({"no_thanks_delay": 1e400})");
    testsupport::TempDir::WriteFile(dir / "deep.json", std::string(5000, '[') + std::string(5000, ']'));
    testsupport::TempDir::WriteFile(dir / "empty.json", "");
    struct Case {
        std::filesystem::path file;
        const char* error;
    };
    // /dev/zero never reaches an end, so reading it until end of file would not finish. The
    // expected texts are fragments, which is why "not a regular file" matches the longer message
    // too.
    for (const Case& c :
         {Case{fifo, "not a regular file; refused"}, Case{"/dev/zero", "not a regular file"},
          Case{dir / "folder.json", "is a folder, not a file"},
          Case{dir / "huge.json", "is too large for a data file"},
          Case{dir / "overflow.json", "not valid JSON ("}, Case{dir / "deep.json", "nested deeper than"},
          Case{dir / "empty.json", "not valid JSON ("}}) {
        SCOPED_TRACE(c.file.string());
        testsupport::LogCapture log;
        ObrikGameConfig config;
        EXPECT_FALSE(config.OverlayFromFile(c.file));
        EXPECT_EQ(config, ObrikGameConfig{});
        ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
        EXPECT_EQ(log.Count(LogLevel::Error, c.error), 1) << log.Dump();
        // Keeps the message short even for the huge and deep files, whose content would fill the
        // log if it were quoted.
        EXPECT_LT(log.Lines()[0].text.size(), 400u);
    }
}
