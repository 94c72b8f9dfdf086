/*
 * Writes animation steps to JSON and reads them back, singly and as lists, with LogCapture holding
 * what the reader reports. The reader's file name and the path passed to Read or ReadList form the
 * start of an error, as in "a.json: steps[0].action", so a message leads to the exact field. A
 * step or list that fails gives an empty result rather than a partly filled one.
 */
#include "game/level/AnimEntry.h"

#include "engine/data/DataReader.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using game::AnimAction;
using game::AnimEntry;

TEST(AnimEntry, JsonRoundTripKeepsEveryStep) {
    const std::vector<AnimEntry> entries = {
        {AnimAction::Wait, 0.75f, glm::vec3(0.0f), engine::Ease::Linear},
        {AnimAction::LocalRotate, 4.0f, {0, 360, 0}, engine::Ease::Linear},
        {AnimAction::Scale, 0.5f, {1.6f, 1.6f, 1.6f}, engine::Ease::InOutSine},
        // An action this game does not know is kept as its number.
        {static_cast<AnimAction>(7), 1.0f, {1, 2, 3}, engine::Ease::OutBounce},
    };
    testsupport::LogCapture log;
    const nlohmann::json json = AnimEntry::ListToJson(entries);
    EXPECT_EQ(json[1]["action"], "LocalRotate");
    EXPECT_EQ(json[1]["ease"], "Linear");
    EXPECT_EQ(json[3]["action"], 7);
    engine::DataReader reader("level.json");
    // Going through text and back, instead of handing over the json object, also covers what the
    // numbers become when written out.
    const auto read = AnimEntry::ReadList(reader, nlohmann::json::parse(json.dump()), "anims");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, entries);
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

TEST(AnimEntry, ReaderNamesTheFieldAndSkipsAStepItCannotReadWhole) {
    struct Case {
        const char* json;
        const char* problem; // the one error expected, or empty when the step is read
        AnimEntry expected;
    };
    const AnimEntry rotate{AnimAction::LocalRotate, 2.0f, {0, 90, 0}, engine::Ease::Linear};
    // Name and number are both accepted, so "LocalRotate" and 1 give the same step, and a lone
    // "Wait" leaves the other fields at their defaults. The action is required; another field may
    // be left out, but is an error when present and wrong.
    const Case cases[] = {
        {R"({"action": "LocalRotate", "duration": 2, "value": [0, 90, 0], "ease": "Linear"})", "", rotate},
        {R"({"action": 1, "duration": 2, "value": [0, 90, 0], "ease": "Linear"})", "", rotate},
        {R"({"action": "Wait"})", "", AnimEntry{}},
        {R"([1, 2])", "a.json: steps[0]: expected an object, got array", {}},
        {R"({"duration": 2})", "a.json: steps[0].action: missing", {}},
        {R"({"action": "Spin"})", "a.json: steps[0].action: \"Spin\"", {}},
        {R"({"action": 1.5})", "a.json: steps[0].action: expected", {}},
        {R"({"action": "LocalRotate", "duration": -1})", "a.json: steps[0].duration", {}},
        {R"({"action": "LocalRotate", "duration": "2"})", "a.json: steps[0].duration", {}},
        {R"({"action": "LocalRotate", "value": [0, 90]})", "a.json: steps[0].value", {}},
        {R"({"action": "LocalRotate", "ease": "Bouncy"})", "a.json: steps[0].ease: \"Bouncy\"", {}},
        {R"({"action": "LocalRotate", "ease": 3})", "a.json: steps[0].ease", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        testsupport::LogCapture log;
        engine::DataReader reader("a.json");
        const auto read = AnimEntry::Read(reader, nlohmann::json::parse(c.json), "steps[0]");
        if (*c.problem == '\0') {
            ASSERT_TRUE(read.has_value()) << log.Dump();
            EXPECT_EQ(*read, c.expected);
            EXPECT_TRUE(log.Lines().empty()) << log.Dump();
        } else {
            EXPECT_FALSE(read.has_value());
            // Two checks are needed: the first allows no further message, the second ties the
            // single one to the expected field.
            EXPECT_EQ(log.Lines().size(), 1u) << log.Dump();
            EXPECT_EQ(log.Count(engine::LogLevel::Error, c.problem), 1) << log.Dump();
        }
    }
}

TEST(AnimEntry, AListWithAStepItCannotReadOrThatIsNoArrayGivesNothing) {
    testsupport::LogCapture log;
    engine::DataReader reader("level.json");
    // One unknown action at index 1 rejects the whole list, the valid steps around it included.
    // The single error shows that "Scale" at index 2 added none.
    EXPECT_FALSE(AnimEntry::ReadList(
        reader,
        nlohmann::json::parse(
            R"([{"action": "Wait", "duration": 1}, {"action": "Jump"}, {"action": "Scale"}])"),
        "obstacles[2].anims"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << log.Dump();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "level.json: obstacles[2].anims[1].action"), 1);

    log.Clear();
    EXPECT_FALSE(AnimEntry::ReadList(reader, nlohmann::json::object(), "anims"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "level.json: anims: expected an array"), 1);
}
