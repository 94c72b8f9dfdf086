/*
 * Checks how animation steps are written to JSON and read back, and what the reader does with bad
 * input. A problem with the action loses the step, while a problem with another field costs just
 * that field. Either way one error is logged that starts with the path the caller passed in. The
 * tests therefore compare both the values read and the captured log.
 */
#include "game/level/AnimEntry.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using game::AnimAction;
using game::AnimEntry;

TEST(AnimEntry, JsonRoundTripKeepsEveryStep) {
    // The value 1.6 has no exact binary form, so the third step also tests how numbers come
    // through the text.
    const std::vector<AnimEntry> entries = {
        {AnimAction::Wait, 0.75f, glm::vec3(0.0f), engine::Ease::Linear},
        {AnimAction::LocalRotate, 4.0f, {0, 360, 0}, engine::Ease::Linear},
        {AnimAction::Scale, 0.5f, {1.6f, 1.6f, 1.6f}, engine::Ease::InOutSine},
        // An action this game does not know is kept as its number.
        {static_cast<AnimAction>(7), 1.0f, {1, 2, 3}, engine::Ease::OutBounce},
    };
    // Starts before the writing, so neither direction may log anything, even for the unknown
    // action.
    testsupport::LogCapture log;
    const nlohmann::json json = AnimEntry::ListToJson(entries);
    EXPECT_EQ(json[1]["action"], "LocalRotate");
    EXPECT_EQ(json[1]["ease"], "Linear");
    EXPECT_EQ(json[3]["action"], 7);
    // Dumping and parsing sends the steps through real text, and not just through the in-memory
    // JSON value.
    const std::vector<AnimEntry> read = AnimEntry::ListFromJson(nlohmann::json::parse(json.dump()), "level");
    EXPECT_EQ(read, entries);
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

TEST(AnimEntry, ReaderNamesTheFieldAndKeepsItsDefault) {
    struct Case {
        const char* json;
        bool kept;           // the step is read (otherwise skipped)
        const char* problem; // the one error expected, or empty
        // Compared when the step is kept; skipped cases leave it empty.
        AnimEntry expected;
    };
    // Shared by the first two cases, because an action may be given by name or by number:
    // "LocalRotate" and 1 read the same.
    const AnimEntry rotate{AnimAction::LocalRotate, 2.0f, {0, 90, 0}, engine::Ease::Linear};
    // A missing field other than the action is no error, as the bare "Wait" shows. A wrong one is:
    // durations of -1 and "2" both read as 0, and a value with two numbers reads as zero. Unlike
    // the action, an ease given as a number is refused and falls back to the default.
    const Case cases[] = {
        {R"({"action": "LocalRotate", "duration": 2, "value": [0, 90, 0], "ease": "Linear"})", true, "",
         rotate},
        {R"({"action": 1, "duration": 2, "value": [0, 90, 0], "ease": "Linear"})", true, "", rotate},
        {R"({"action": "Wait"})", true, "", AnimEntry{}},
        {R"([1, 2])", false, "steps[0]: expected an object", {}},
        {R"({"duration": 2})", false, "steps[0].action: missing", {}},
        {R"({"action": "Spin"})", false, "steps[0].action: \"Spin\"", {}},
        {R"({"action": 1.5})", false, "steps[0].action: expected", {}},
        {R"({"action": "LocalRotate", "duration": -1, "value": [0, 90, 0], "ease": "Linear"})", true,
         "steps[0].duration", AnimEntry{AnimAction::LocalRotate, 0.0f, {0, 90, 0}, engine::Ease::Linear}},
        {R"({"action": "LocalRotate", "duration": "2", "value": [0, 90, 0], "ease": "Linear"})", true,
         "steps[0].duration", AnimEntry{AnimAction::LocalRotate, 0.0f, {0, 90, 0}, engine::Ease::Linear}},
        {R"({"action": "LocalRotate", "duration": 2, "value": [0, 90], "ease": "Linear"})", true,
         "steps[0].value", AnimEntry{AnimAction::LocalRotate, 2.0f, glm::vec3(0.0f), engine::Ease::Linear}},
        {R"({"action": "LocalRotate", "duration": 2, "value": [0, 90, 0], "ease": "Bouncy"})", true,
         "steps[0].ease: \"Bouncy\"",
         AnimEntry{AnimAction::LocalRotate, 2.0f, {0, 90, 0}, engine::kDefaultEase}},
        {R"({"action": "LocalRotate", "duration": 2, "value": [0, 90, 0], "ease": 3})", true, "steps[0].ease",
         AnimEntry{AnimAction::LocalRotate, 2.0f, {0, 90, 0}, engine::kDefaultEase}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Made anew for each case, so messages from earlier cases are not counted.
        testsupport::LogCapture log;
        const auto read = AnimEntry::FromJson(nlohmann::json::parse(c.json), "steps[0]");
        // Has to stop the test on a mismatch, because the optional is dereferenced below.
        ASSERT_EQ(read.has_value(), c.kept);
        if (c.kept) {
            EXPECT_EQ(*read, c.expected);
        }
        if (*c.problem == '\0') {
            EXPECT_TRUE(log.Lines().empty()) << log.Dump();
        } else {
            // The total of one, together with the matching error, rules out a second message at
            // any level.
            EXPECT_EQ(log.Lines().size(), 1u) << log.Dump();
            EXPECT_EQ(log.Count(engine::LogLevel::Error, c.problem), 1) << log.Dump();
        }
    }
}

TEST(AnimEntry, ListSkipsUnreadableStepsAndRefusesANonArray) {
    testsupport::LogCapture log;
    const auto read = AnimEntry::ListFromJson(
        nlohmann::json::parse(
            R"([{"action": "Wait", "duration": 1}, {"action": "Jump"}, {"action": "Scale"}])"),
        "level.obstacles[2].anims");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].action, AnimAction::Wait);
    EXPECT_EQ(read[1].action, AnimAction::Scale);
    // Errors use the position in the input: "Jump" is at index 1 there, although "Scale" takes
    // index 1 in the result.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "level.obstacles[2].anims[1].action"), 1);

    // Drops the error of the first half, so the count below belongs to the second read.
    log.Clear();
    EXPECT_TRUE(AnimEntry::ListFromJson(nlohmann::json::object(), "level.anims").empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "level.anims: expected an array"), 1);
}
