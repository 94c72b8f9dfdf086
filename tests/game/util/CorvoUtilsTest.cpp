/*
 * Covers the list parser for integers and strings: bare arrays, arrays wrapped in an "array"
 * member, blank texts and malformed ones. Each call's result is checked together with the log,
 * because an empty list alone does not tell whether parsing succeeded.
 */
#include "game/util/CorvoUtils.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using engine::LogLevel;
using game::CorvoUtils;
using testsupport::LogCapture;

namespace {

struct IntCase {
    const char* json;
    // No value and an empty string are separate inputs, though both end in an empty list after one
    // warning.
    std::optional<std::string_view> defaultValue;
    std::vector<int> expected;
    std::vector<std::string> warnings;
};

} // namespace

TEST(CorvoUtils, JsonWrapReadsIntegerLists) {
    // Spaces around a list are ignored, and a text of nothing but whitespace counts as empty. A
    // missing or null "array" gives an empty list without the default, but "array":5 is a failure
    // and uses it. Where the default is "[]", a failed row also returns an empty list, so its
    // warning is what shows the failure: 4294967296 does not fit an int and must not wrap round to
    // 0.
    const IntCase cases[] = {
        {"[1,2,3]", std::nullopt, {1, 2, 3}, {}},
        {R"({"array":[4]})", std::nullopt, {4}, {}},
        {"", "[7]", {}, {}},
        {"  \n", "[7]", {}, {}},
        {" [250, 500, 1000] ", "[]", {250, 500, 1000}, {}},
        {"[-2147483648,2147483647]", std::nullopt, {-2147483648, 2147483647}, {}},
        {R"({"other":1})", "[7]", {}, {}},
        {R"({"array":null})", "[7]", {}, {}},
        {"null", "[7]", {}, {}},
        {"not json", "[7]", {7}, {"Failed To parse not json, with default [7]"}},
        {"not json",
         "also bad",
         {},
         {"Failed To parse not json, with default also bad", "Failed To parse also bad, with default "}},
        {"not json", std::nullopt, {}, {"Failed To parse not json, with default "}},
        {"not json", "", {}, {"Failed To parse not json, with default "}},
        {"[1.5]", "[7]", {7}, {"Failed To parse [1.5], with default [7]"}},
        {"[4294967296]", "[]", {}, {"Failed To parse [4294967296], with default []"}},
        {R"([1,"2"])", "[]", {}, {R"(Failed To parse [1,"2"], with default [])"}},
        {R"({"array":5})", "[7]", {7}, {R"(Failed To parse {"array":5}, with default [7])"}},
        {"[1,2", "[7]", {7}, {"Failed To parse [1,2, with default [7]"}},
    };
    for (const IntCase& c : cases) {
        // The placeholder lets a row without a default still be printed in the failure trace.
        SCOPED_TRACE(std::string(c.json) + " / " + std::string(c.defaultValue.value_or("(null)")));
        LogCapture log;
        EXPECT_EQ(CorvoUtils::JsonWrap<int>::FromJson(c.json, c.defaultValue), c.expected);
        std::vector<std::string> warnings;
        for (const auto& line : log.Lines()) {
            EXPECT_EQ(line.level, LogLevel::Warning);
            warnings.push_back(line.text);
        }
        EXPECT_EQ(warnings, c.warnings);
    }
}

TEST(CorvoUtils, JsonWrapReadsStringLists) {
    LogCapture log;
    EXPECT_EQ(CorvoUtils::JsonWrap<std::string>::FromJson(R"(["Starter","Duck Boat"])", "[]"),
              (std::vector<std::string>{"Starter", "Duck Boat"}));
    EXPECT_EQ(CorvoUtils::JsonWrap<std::string>::FromJson(R"({"array":["a"]})", "[]"),
              (std::vector<std::string>{"a"}));
    EXPECT_TRUE(CorvoUtils::JsonWrap<std::string>::FromJson("[]", "[]").empty());
    // The three good lists, the empty one included, must log nothing at all, not merely no
    // warnings.
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();

    // One wrong element rejects the whole list: "a" is not kept, and the result is the default's
    // "b" alone.
    EXPECT_EQ(CorvoUtils::JsonWrap<std::string>::FromJson(R"(["a",1])", R"(["b"])"),
              (std::vector<std::string>{"b"}));
    // The count matches on part of the message, so the rest of the text is not pinned here.
    EXPECT_EQ(log.Count(LogLevel::Warning, "Failed To parse "), 1);
}

// Wrapping the raw text in { "array" : ... } would let a crafted list close the wrapper and substitute its
// own member; the text is read as one value instead.
TEST(CorvoUtils, JsonWrapCannotBeSteeredByTheWrappedText) {
    LogCapture log;
    // Reading stops being valid JSON after ["a"], so neither "a" nor "b" may come back. The
    // default is empty as well; the warning counted below confirms that it was used.
    EXPECT_EQ(CorvoUtils::JsonWrap<std::string>::FromJson(R"(["a"], "array": ["b"])", "[]"),
              std::vector<std::string>{});
    EXPECT_EQ(log.Count(LogLevel::Warning, "Failed To parse "), 1);
}
