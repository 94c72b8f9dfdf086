/*
 * Polls for a rewarded advertisement while a countdown runs on the label; the two are independent,
 * so an expired countdown does not stop the checks.
 */
#include "game/ui/screens/AdFetchSpinner.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/services/Obrik.h"

#include <cmath>
#include <string>
#include <utility>

namespace game {

void AdFetchSpinner::Activate() {
    Object().SetActive(true);
    // Cleared before the forced check, which would otherwise return at once after an earlier
    // success.
    adAvailable = false;
    counterTimer = COUNTER_START;
    CheckAdAvailable(true);
}

void AdFetchSpinner::SetAdId(std::string id) {
    adId = std::move(id);
}

void AdFetchSpinner::CheckAdAvailable(bool force) {
    if (adAvailable) return;
    adCheckTimer += GetEngine().GetClock().DeltaTime();
    if (adCheckTimer < AD_CHECK_INTERVAL && !force) return;
    // Reset rather than reduced by the interval, so one long frame leads to a single check.
    adCheckTimer = 0.0f;
    if (Obrik::isRewardedAvailable(adId)) {
        adAvailable = true;
        OnAdBecameAvailable();
    }
}

void AdFetchSpinner::UpdateLabelTimer() {
    counterTimer -= GetEngine().GetClock().DeltaTime();
    if (!timerText) return;
    timerText->text = counterTimer > 0.0f ? std::to_string(static_cast<int>(std::ceil(counterTimer))) : "";
}

void AdFetchSpinner::OnAdBecameAvailable() {
    Object().SetActive(false);
}

void AdFetchSpinner::OnFrame() {
    CheckAdAvailable(false);
    UpdateLabelTimer();
}

} // namespace game
