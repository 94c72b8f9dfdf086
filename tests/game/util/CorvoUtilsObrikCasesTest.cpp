/*
 * Feeds JSON texts to the list parser and compares both the returned list and the warnings it
 * logs. A text that fails to parse is replaced by the default text, and if that fails too the
 * result is an empty list.
 */
#include "game/util/CorvoUtils.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using engine::LogLevel;
using game::CorvoUtils;

namespace {

// One row: the text, its default, the list that must come back and the exact warnings in order.
struct IntCase {
    const char* json;
    const char* defaultValue; // may be null
    std::vector<int> expected;
    std::vector<std::string> warnings;
};

} // namespace

TEST(CorvoUtils, IntListsParseWithTheDocumentedFallbacks) {
    // An empty result and a failed parse are different things. {}, null, an empty text and an
    // object without "array" give an empty list, with no warning and no use of the default. A bare
    // 5, a fraction, or 4294967296, which is beyond int, is a failure: "[1," with default "[7]"
    // warns once and returns {7}. A null or empty default adds no second warning, but an
    // unreadable one does.
    const IntCase cases[] = {
        {"[1,2,3]", nullptr, {1, 2, 3}, {}},
        {"[250, 500, 1000]", "[7]", {250, 500, 1000}, {}},
        {R"({"array":[4]})", nullptr, {4}, {}},
        {"{}", "[7]", {}, {}},
        {R"({"other":[4]})", nullptr, {}, {}},
        {"[]", "[7]", {}, {}},
        {"", "[7]", {}, {}},
        {"null", "[7]", {}, {}},
        {"not json", "[7]", {7}, {"Failed To parse not json, with default [7]"}},
        {"not json",
         "also bad",
         {},
         {"Failed To parse not json, with default also bad", "Failed To parse also bad, with default "}},
        {"not json", nullptr, {}, {"Failed To parse not json, with default "}},
        {"not json", "", {}, {"Failed To parse not json, with default "}},
        {"[1,", "[7]", {7}, {"Failed To parse [1,, with default [7]"}},
        {R"(["a"])", "[7]", {7}, {R"(Failed To parse ["a"], with default [7])"}},
        {"[1.5]", nullptr, {}, {"Failed To parse [1.5], with default "}},
        {"[4294967296]", nullptr, {}, {"Failed To parse [4294967296], with default "}},
        {"[-2147483648, 2147483647]", nullptr, {-2147483648, 2147483647}, {}},
        {"5", nullptr, {}, {"Failed To parse 5, with default "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("json=") + c.json +
                     " default=" + (c.defaultValue ? c.defaultValue : "<null>"));
        // A new capture for each row keeps warnings of earlier rows out of the comparison.
        testsupport::LogCapture log;
        EXPECT_EQ(CorvoUtils::JsonWrap<int>::FromJson(c.json, c.defaultValue), c.expected);
        std::vector<std::string> warnings;
        for (const auto& line : log.Lines()) {
            EXPECT_EQ(line.level, LogLevel::Warning) << line.text;
            warnings.push_back(line.text);
        }
        // Comparing whole lists also catches a surplus warning or a wrong order.
        EXPECT_EQ(warnings, c.warnings);
    }
}

TEST(CorvoUtils, StringListsKeepOrderAndRejectOtherElements) {
    testsupport::LogCapture log;
    EXPECT_EQ(CorvoUtils::JsonWrap<std::string>::FromJson(R"(["boat_b","boat_a"])", std::nullopt),
              (std::vector<std::string>{"boat_b", "boat_a"}));
    EXPECT_EQ(CorvoUtils::JsonWrap<std::string>::FromJson(R"({"array":["x"]})", std::nullopt),
              (std::vector<std::string>{"x"}));
    // Checked before the failing call below, so its warning cannot hide one from the two good
    // lists.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    EXPECT_EQ(CorvoUtils::JsonWrap<std::string>::FromJson("[1]", R"(["fallback"])"),
              (std::vector<std::string>{"fallback"}));
    EXPECT_EQ(log.Count(LogLevel::Warning, R"(Failed To parse [1], with default ["fallback"])"), 1);
}
