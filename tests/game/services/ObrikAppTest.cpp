#include "game/services/ObrikApp.h"
#include "game/services/Obrik.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>

using engine::LogLevel;
using game::Obrik;
using game::ObrikApp;

TEST(ObrikApp, PlacementIdsAreTheSdkTexts) {
    EXPECT_STREQ(ObrikApp::AD_INTERSTITIAL_LEVEL_COMPLETED, "ad_interstitial_level_completed");
    EXPECT_STREQ(ObrikApp::AD_INTERSTITIAL_LEVEL_FAILED, "ad_interstitial_level_failed");
    EXPECT_STREQ(ObrikApp::AD_VIDEO_REVIVE_1, "ad_rewarded_revive_1");
    EXPECT_STREQ(ObrikApp::AD_VIDEO_REVIVE_2, "ad_rewarded_revive_2");
    EXPECT_STREQ(ObrikApp::AD_VIDEO_REVIVE_3, "ad_rewarded_revive_3");
    EXPECT_STREQ(ObrikApp::AD_VIDEO_WIN_COIN_MULTIPLY, "ad_rewarded_win_coin_multiply");
    EXPECT_STREQ(ObrikApp::AD_VIDEO_GET_MAPS_1, "ad_rewarded_maps_1");
}

TEST(ObrikApp, InitStartsTheSdkWithTheBuildKeysAndShowsTheBanner) {
    Obrik::Reset();
    // Has to exist before init, since the key warnings are logged during that call.
    testsupport::LogCapture log;
    ObrikApp::init();
    EXPECT_TRUE(Obrik::StandIn().HasStarted());
    EXPECT_TRUE(Obrik::StandIn().IsBannerShown());
    // The build's keys are well formed, or the start-up warns about them.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Dump();
    Obrik::Reset();
}
