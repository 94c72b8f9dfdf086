// The publisher SDK's start-up record, passed to Obrik::init. The application and attribution keys are build
// settings (BuildInfo), never literals in the source.
#pragma once

#include <string>
#include <string_view>

namespace game {

struct ObrikConfig {
    // The application's key with the publisher: 7 lowercase letters. Not set until ObrikApp::init sets it.
    std::string appKey;
    // Ad units; the game leaves them empty.
    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    // Install-attribution API key: 32 uppercase letters and digits.
    std::string attributionApiKey;

    ObrikConfig();

    static bool IsWellFormedAppKey(std::string_view key);
    static bool IsWellFormedAttributionApiKey(std::string_view key);
    // Logs one warning per malformed key; returns whether both are well formed.
    bool CheckKeys() const;
};

} // namespace game
