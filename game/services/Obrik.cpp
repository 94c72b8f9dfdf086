#include "game/services/Obrik.h"

#include "game/services/ObrikConfigAccess.h"

namespace game {

std::unique_ptr<ObrikStandIn> Obrik::standIn;

// The reference lasts only until the next Install or Reset, so fetch it anew for each use; the
// same goes for what gameConfig() returns.
ObrikStandIn& Obrik::StandIn() {
    if (!standIn) standIn = std::make_unique<ObrikStandIn>();
    return *standIn;
}

// A null `value` is allowed: the next StandIn() call then creates a default one.
void Obrik::Install(std::unique_ptr<ObrikStandIn> value) {
    standIn = std::move(value);
}

void Obrik::Update() {
    if (standIn) standIn->Update();
}

void Obrik::Reset() {
    standIn.reset();
    ObrikConfigAccess::ClearHapticCache();
}

void Obrik::init(const ObrikConfig& withConfig) {
    StandIn().Init(withConfig);
}
bool Obrik::isInitialized() {
    return StandIn().IsInitialized();
}
ObrikGameConfig& Obrik::gameConfig() {
    return StandIn().GameConfig();
}
bool Obrik::isPremium() {
    return StandIn().IsPremium();
}
void Obrik::showBanner() {
    StandIn().ShowBanner();
}
bool Obrik::isRewardedAvailable(const std::string& place) {
    return StandIn().IsRewardedAvailable(place);
}

void Obrik::showRewarded(const std::string& place, std::function<void(bool)> callback) {
    StandIn().ShowRewarded(place, std::move(callback));
}

bool Obrik::showInterstitial(const std::string& place, std::function<void()> callback) {
    return StandIn().ShowInterstitial(place, std::move(callback));
}

bool Obrik::showCustomRateAppPopup() {
    return StandIn().ShowCustomRateAppPopup();
}
std::optional<bool> Obrik::isGdprApplicable() {
    return StandIn().IsGdprApplicable();
}
void Obrik::revokeGdprConsent() {
    StandIn().RevokeGdprConsent();
}
void Obrik::trackLevelStarted(int level) {
    StandIn().TrackLevelStarted(level);
}
void Obrik::trackLevelCompleted(int level, int score) {
    StandIn().TrackLevelCompleted(level, score);
}
void Obrik::trackLevelFailed(int level, int score) {
    StandIn().TrackLevelFailed(level, score);
}
void Obrik::trackEvent(const std::string& eventName, int eventParam) {
    StandIn().TrackEvent(eventName, eventParam);
}

} // namespace game
