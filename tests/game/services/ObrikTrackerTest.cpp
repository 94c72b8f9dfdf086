#include "game/services/ObrikTracker.h"
#include "game/services/Obrik.h"
#include "game/services/ObrikAds.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using game::Obrik;
using game::ObrikTracker;

TEST(ObrikTracker, ForwardsToTheSdkThenLogsTheExactLine) {
    Obrik::Reset();
    testsupport::TempDir dir;
    game::ObrikStandInSettings settings;
    settings.saveDir = dir.Path().string();
    Obrik::Install(std::make_unique<game::ObrikStandIn>(settings));
    // Capture starts after the install, so the eight lines counted below belong to the four calls.
    testsupport::LogCapture log;

    ObrikTracker::LevelStarted(3);
    ObrikTracker::LevelCompleted(3, 0);
    ObrikTracker::LevelFailed(12, 0);
    ObrikTracker::GameRateAndroid(4);

    std::vector<std::string> trackerLines;
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.level, engine::LogLevel::Info);
        if (line.text.find("[ObrikTracker]") != std::string::npos) trackerLines.push_back(line.text);
    }
    EXPECT_EQ(trackerLines, (std::vector<std::string>{
                                "<color=green>[ObrikTracker] </color>Level 3 started.",
                                "<color=green>[ObrikTracker] </color>Level 3 completed with score 0.",
                                "<color=green>[ObrikTracker] </color>Level 12 failed with score 0.",
                                "<color=green>[ObrikTracker] </color>Rating app with rating: 4.",
                            }));
    // The SDK call comes first: each tracker line follows the stand-in's own line for the same event.
    ASSERT_EQ(log.Lines().size(), 8u) << log.Dump();
    EXPECT_NE(log.Lines()[0].text.find(R"("event":"level_started","params":{"level":3})"), std::string::npos);
    EXPECT_NE(log.Lines()[6].text.find(R"("event":"rate_app","params":{"value":4})"), std::string::npos);

    EXPECT_EQ(testsupport::TempDir::ReadFile(dir / "tracking.jsonl"),
              R"({"event":"level_started","params":{"level":3},"realTime":0.0})"
              "\n"
              R"({"event":"level_completed","params":{"level":3,"score":0},"realTime":0.0})"
              "\n"
              R"({"event":"level_failed","params":{"level":12,"score":0},"realTime":0.0})"
              "\n"
              R"({"event":"rate_app","params":{"value":4},"realTime":0.0})"
              "\n");
    Obrik::Reset();
}

TEST(ObrikAds, DoubleGemVideoIsNeverAvailableAndFailsAtOnce) {
    EXPECT_FALSE(game::ObrikAds::IsDoubleGemAvailable());
    int ok = 0;
    int failed = 0;
    game::ObrikAds::ShowDoubleGemVideo([&] { ++ok; }, [&] { ++failed; });
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(failed, 1);
    // Empty callbacks must be accepted too; the call just has to return.
    game::ObrikAds::ShowDoubleGemVideo({}, {});
}
