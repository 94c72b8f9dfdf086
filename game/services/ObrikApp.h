// Starts the publisher SDK when the application has loaded, with the application keys of the build, and
// shows the banner unless the SDK reports the premium state. Holds the ad placement ids.
#pragma once

#include <string>

namespace game {

class ObrikApp {
public:
    static constexpr const char* AD_INTERSTITIAL_LEVEL_COMPLETED = "ad_interstitial_level_completed";
    static constexpr const char* AD_INTERSTITIAL_LEVEL_FAILED = "ad_interstitial_level_failed";
    static constexpr const char* AD_VIDEO_REVIVE_1 = "ad_rewarded_revive_1";
    static constexpr const char* AD_VIDEO_REVIVE_2 = "ad_rewarded_revive_2";
    static constexpr const char* AD_VIDEO_REVIVE_3 = "ad_rewarded_revive_3";
    static constexpr const char* AD_VIDEO_WIN_COIN_MULTIPLY = "ad_rewarded_win_coin_multiply";
    static constexpr const char* AD_VIDEO_GET_MAPS_1 = "ad_rewarded_maps_1";

    // The Android application key, from the build settings.
    static std::string AndroidAppKey();

    // Once, after the stand-in is installed and before the loading scene's first frame.
    static void init();
};

} // namespace game
