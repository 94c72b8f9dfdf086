/*
 * Covers the start-up record of keys and ad unit ids: its defaults, the form each key must have,
 * and the warnings for keys that break it. CheckKeys applies the two form checks to the record and
 * returns whether both passed.
 */
#include "game/services/ObrikConfig.h"
#include "game/core/BuildInfo.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>

using engine::LogLevel;
using game::ObrikConfig;

TEST(ObrikConfig, DefaultsLeaveTheAdUnitsEmptyAndTakeTheAttributionKeyFromTheBuild) {
    const ObrikConfig config;
    EXPECT_TRUE(config.appKey.empty());
    EXPECT_TRUE(config.bannerAdUnitId.empty());
    EXPECT_TRUE(config.interstitialAdUnitId.empty());
    EXPECT_TRUE(config.rewardedAdUnitId.empty());
    EXPECT_EQ(config.attributionApiKey, game::BuildInfo::AttributionApiKey());
}

TEST(ObrikConfig, KeyFormsAreChecked) {
    struct Case {
        const char* key;
        bool appKey;
        bool attributionKey;
    };
    // An app key is exactly seven lowercase letters, so six, eight, a capital or a digit all fail.
    // An attribution key is exactly 32 capitals or digits; the rows try 31 characters, lowercase
    // letters and a hyphen. No row satisfies both forms.
    const Case cases[] = {
        {"abcdefg", true, false},
        {"abcdef", false, false},
        {"abcdefgh", false, false},
        {"abcDefg", false, false},
        {"abc1efg", false, false},
        {"", false, false},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", false, true},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", false, false},
        {"abcdefghijklmnopqrstuvwxyz012345", false, false},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234-", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ObrikConfig::IsWellFormedAppKey(c.key), c.appKey);
        EXPECT_EQ(ObrikConfig::IsWellFormedAttributionApiKey(c.key), c.attributionKey);
    }
}

TEST(ObrikConfig, MalformedKeysWarnWithoutPrintingTheKey) {
    ObrikConfig config;
    config.appKey = "Sweep";
    config.attributionApiKey = "secret-attribution-key";
    testsupport::LogCapture log;
    // One call reports both keys, so the check goes on after the first bad one.
    EXPECT_FALSE(config.CheckKeys());
    EXPECT_EQ(log.Count(LogLevel::Warning, "[Obrik] appKey is malformed (5 characters)"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "[Obrik] attributionApiKey is malformed (22 characters)"), 1);
    // The warning gives only the length, 22 here, so the key itself stays out of the logs.
    EXPECT_EQ(log.Count("secret-attribution-key"), 0);

    config.appKey = "sweeper";
    config.attributionApiKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    // Drops the two warnings above, so the empty log below speaks for the corrected keys alone.
    log.Clear();
    EXPECT_TRUE(config.CheckKeys());
    EXPECT_TRUE(log.Lines().empty());
}
