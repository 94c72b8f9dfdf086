// Our local implementation of the publisher SDK behind the Obrik facade. It reports initialised once the
// configured delay has passed on the clock it is given, serves the remote configuration (defaults overlaid by
// the --config file at init), answers ad, consent and rate questions from its settings, records the banner,
// and appends tracking events as JSON lines to a file in the save folder. Every call is logged with its
// placement ("[Obrik] showRewarded ad_rewarded_revive_1 -> earned").
// Ad results never arrive inside the call that asked for them: they wait in a queue that Update() drains on
// the main loop (ObrikSystem calls it at the start of every frame), so each callback runs exactly once, on a
// later frame. A presenter, when plugged in, shows the ad; without one the configured outcome is the answer.
#pragma once

#include "engine/core/Event.h"
#include "game/services/ObrikAdPresenter.h"
#include "game/services/ObrikConfig.h"
#include "game/services/ObrikGameConfig.h"
#include "game/services/ObrikStandInSettings.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace engine {
class Clock;
}

namespace game {

class ObrikStandIn {
public:
    // `clock` measures the start-up delay and stamps tracking events; it must outlive the stand-in or be
    // detached with SetClock(nullptr). Without a clock the delay counts as already elapsed.
    explicit ObrikStandIn(ObrikStandInSettings settings = {}, const engine::Clock* clock = nullptr);

    const ObrikStandInSettings& Settings() const { return settings; }
    void SetClock(const engine::Clock* value) { clock = value; }
    const engine::Clock* GetClock() const { return clock; }
    // Not owned; the presenter must outlive its use or be unplugged with SetPresenter(nullptr).
    void SetPresenter(ObrikAdPresenter* value) { presenter = value; }
    ObrikAdPresenter* GetPresenter() const { return presenter; }

    void Init(const ObrikConfig& withConfig);
    bool HasStarted() const { return started; }
    bool IsInitialized();
    ObrikGameConfig& GameConfig() { return gameConfig; }
    bool IsPremium();
    void ShowBanner();
    bool IsBannerShown() const { return bannerShown; }
    bool IsRewardedAvailable(const std::string& place);
    void ShowRewarded(const std::string& place, std::function<void(bool)> callback);
    bool ShowInterstitial(const std::string& place, std::function<void()> callback);
    bool ShowCustomRateAppPopup();
    std::optional<bool> IsGdprApplicable();
    // Withdraws the consent; when consent applies (--gdpr yes) the consent dialog is asked for again
    // (OnConsentDialogRequested).
    void RevokeGdprConsent();
    bool IsGdprConsentRevoked() const { return consentRevoked; }
    // The loading scene shows the SDK's consent dialog when this is set.
    bool ConsentDialogRequested() const { return settings.consentDialog; }
    // The player's answer in the consent dialog; a later answer replaces an earlier one.
    void AnswerConsent(bool accepted);
    // Empty until the dialog has been answered in this run.
    std::optional<bool> ConsentAnswer() const { return consentAnswer; }
    // Raised when the consent dialog is to be shown again; the scene's dialog listens.
    engine::Event<> OnConsentDialogRequested;

    void TrackLevelStarted(int level);
    void TrackLevelCompleted(int level, int score);
    void TrackLevelFailed(int level, int score);
    void TrackEvent(const std::string& eventName, int eventParam);
    // Empty when events are not written to a file.
    std::filesystem::path TrackingFile() const;

    // Runs the ad results queued before this call, in order; results queued meanwhile wait for the next call.
    void Update();
    std::size_t PendingCallbacks() const { return pending.size(); }
    bool IsAdShowing() const { return adShowing; }

private:
    double Now() const;
    void Defer(std::function<void()> call);
    void ShowAd(ObrikAdKind kind, const std::string& place, std::function<void(bool)> done);
    void Track(const std::string& eventName, std::initializer_list<std::pair<const char*, int>> params);

    ObrikStandInSettings settings;
    const engine::Clock* clock;
    ObrikAdPresenter* presenter = nullptr;
    ObrikGameConfig gameConfig;
    std::deque<std::function<void()>> pending;
    // A presenter may still hold a close callback when the stand-in goes away; the callback checks this.
    std::shared_ptr<int> lifetime = std::make_shared<int>(0);
    double startTime = 0.0;
    bool started = false;
    bool initialized = false;
    bool bannerShown = false;
    bool consentRevoked = false;
    std::optional<bool> consentAnswer;
    bool adShowing = false;
    bool trackingFailed = false;
};

} // namespace game
