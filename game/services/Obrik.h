// The publisher SDK as the game sees it: one static facade, all calls on the main thread. Behind it sits the
// local stand-in (ObrikStandIn); the application installs one built from its settings and clock before
// ObrikApp::init, and ObrikSystem drains its callback queue every frame. When none is installed, the first
// call creates one with the default settings and no clock, which initialises as soon as it is started.
#pragma once

#include "game/services/ObrikConfig.h"
#include "game/services/ObrikGameConfig.h"
#include "game/services/ObrikStandIn.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace game {

class Obrik {
public:
    static void init(const ObrikConfig& withConfig);
    // True once start-up is complete; polled every frame by the loading scene.
    static bool isInitialized();
    // Defaults until init; then defaults overlaid by the stand-in's configuration file.
    static ObrikGameConfig& gameConfig();
    static bool isPremium();
    static void showBanner();
    static bool isRewardedAvailable(const std::string& place);
    // `callback` runs once, on a later frame, with true when the reward was earned.
    static void showRewarded(const std::string& place, std::function<void(bool)> callback);
    // Returns whether an ad was shown; `callback`, if given, runs once on a later frame either way.
    static bool showInterstitial(const std::string& place, std::function<void()> callback = {});
    // True: the game shows its own rate-the-app screen now.
    static bool showCustomRateAppPopup();
    // Empty while not yet determined.
    static std::optional<bool> isGdprApplicable();
    static void revokeGdprConsent();
    static void trackLevelStarted(int level);
    static void trackLevelCompleted(int level, int score);
    static void trackLevelFailed(int level, int score);
    static void trackEvent(const std::string& eventName, int eventParam);

    // Replaces the stand-in (and drops the old one's pending callbacks).
    static void Install(std::unique_ptr<ObrikStandIn> standIn);
    static ObrikStandIn& StandIn();
    // Delivers the ad results that are due; ObrikSystem calls it at the start of every frame.
    static void Update();
    // Back to a fresh default stand-in and a cleared haptic cache (tests).
    static void Reset();

private:
    static std::unique_ptr<ObrikStandIn> standIn;
};

} // namespace game
