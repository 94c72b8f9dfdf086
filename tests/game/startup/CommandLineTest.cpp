#include "game/startup/CommandLine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
game::CommandLineResult ParseArgs(std::vector<std::string> args) {
    args.insert(args.begin(), "riversweep");
    std::vector<const char*> argv;
    for (auto& a : args)
        argv.push_back(a.c_str());
    return game::CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
}
} // namespace

TEST(CommandLine, DefaultsAreThoseOfAPlainStart) {
    const auto r = ParseArgs({});
    EXPECT_FALSE(r.exitCode);
    EXPECT_FALSE(r.options.headless);
    EXPECT_EQ(r.options.windowWidth, 720);
    EXPECT_EQ(r.options.windowHeight, 1280);
    EXPECT_EQ(r.options.frames, 0);
    EXPECT_TRUE(r.options.adsAvailable);
    EXPECT_FALSE(r.options.gdprApplicable.has_value());
    EXPECT_FALSE(r.options.seed.has_value());
    EXPECT_TRUE(r.options.dataDir.empty());
    EXPECT_FALSE(r.options.autoplay);
    EXPECT_EQ(r.options.levels, 0);
    EXPECT_TRUE(r.options.recordFile.empty());
    EXPECT_TRUE(r.options.replayFile.empty());
}

TEST(CommandLine, ParsesTheBotDataAndReplayFlags) {
    const auto r =
        ParseArgs({"--autoplay", "--levels", "5", "--data-dir", "somewhere/data", "--record", "a.jsonl"});
    ASSERT_FALSE(r.exitCode);
    EXPECT_TRUE(r.options.autoplay);
    EXPECT_EQ(r.options.levels, 5);
    EXPECT_EQ(r.options.dataDir, "somewhere/data");
    EXPECT_EQ(r.options.recordFile, "a.jsonl");
    const auto replay = ParseArgs({"--replay", "b.jsonl"});
    ASSERT_FALSE(replay.exitCode);
    EXPECT_EQ(replay.options.replayFile, "b.jsonl");
    const auto ad = ParseArgs({"--show-ad", "ad_rewarded_revive_1"});
    ASSERT_FALSE(ad.exitCode);
    EXPECT_EQ(ad.options.showAdPlace, "ad_rewarded_revive_1");
}

TEST(CommandLine, ParsesEveryValueFlag) {
    const auto r =
        ParseArgs({"--headless",  "--frames",        "300",      "--window",         "1080x2400", "--ads",
                   "unavailable", "--ad-outcome",    "declined", "--sdk-init-delay", "-1",        "--gdpr",
                   "no",          "--rate-prompt",   "yes",      "--safe-area",      "80,40",     "--seed",
                   "7",           "--consent-dialog"});
    ASSERT_FALSE(r.exitCode);
    const auto& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 300);
    EXPECT_EQ(o.windowWidth, 1080);
    EXPECT_EQ(o.windowHeight, 2400);
    EXPECT_FALSE(o.adsAvailable);
    EXPECT_FALSE(o.adOutcomeEarned);
    EXPECT_DOUBLE_EQ(o.sdkInitDelay, -1.0);
    EXPECT_EQ(o.gdprApplicable, std::optional<bool>(false));
    EXPECT_TRUE(o.ratePrompt);
    EXPECT_EQ(o.safeAreaTop, 80);
    EXPECT_EQ(o.safeAreaBottom, 40);
    EXPECT_EQ(o.seed, std::optional<unsigned>(7));
    EXPECT_TRUE(o.consentDialog);
}

TEST(CommandLine, RejectsMalformedValuesWithAnErrorExit) {
    const std::vector<std::vector<std::string>> cases = {
        {"--window", "big"},
        {"--window", "10x10"},
        {"--window", "720x1280junk"},
        {"--window", "720x1280x3"},
        {"--window", "4294968016x1280"},
        {"--window", "720x"},
        {"--window", "+720x1280"},
        {"--window", " 720x1280"},
        {"--safe-area", "10,20,30"},
        {"--safe-area", "99999999999,0"},
        {"--frames", "99999999999999999999"},
        {"--ads", "sometimes"},
        {"--frames", "-3"},
        {"--safe-area", "top"},
        {"--no-such-flag"},
        {"--levels", "-1"},
        {"--levels", "many"},
        {"--show-ad", "ad_rewarded_revive_9"},
        // Recording onto the replay being played would destroy it.
        {"--record", "same.jsonl", "--replay", "same.jsonl"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        const auto r = ParseArgs(args);
        ASSERT_TRUE(r.exitCode);
        EXPECT_NE(*r.exitCode, 0);
    }
}
