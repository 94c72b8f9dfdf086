// A small count-down that waits for a rewarded advertisement to become ready: while its object is active it
// asks the publisher services every AD_CHECK_INTERVAL seconds whether `adId` can be shown, shows the seconds
// left on its label (10, 9, ... 1, then nothing, while the checks go on), and switches its own object off
// once the advertisement is ready. Nothing in the game's code starts it or changes its placement: it runs
// from the state the layout gives it. Hooks: OnFrame (check, then label). Peers: Obrik (isRewardedAvailable),
// the label's engine::Text.
#pragma once

#include "engine/core/Component.h"

#include <string>

namespace engine {
class Text;
}

namespace game {

class AdFetchSpinner : public engine::Component {
public:
    static constexpr float AD_CHECK_INTERVAL = 0.5f; // seconds between availability checks
    static constexpr float COUNTER_START = 9.99f;    // seconds on the count-down when it starts

    engine::Text* timerText = nullptr; // the count-down label; may be null
    bool adAvailable = false;
    float adCheckTimer = 0.0f;               // seconds since the last check
    float counterTimer = COUNTER_START;      // seconds left on the count-down
    std::string adId = "ad_rewarded_maps_1"; // the rewarded placement waited for

    // Switches the object on and starts over: not yet available, the full count-down, a check at once.
    void Activate();
    void SetAdId(std::string id);
    // Nothing once the ad is known to be ready. Otherwise counts the frame's time and asks the services when
    // AD_CHECK_INTERVAL has gone by since the last check, or at once with `force`.
    void CheckAdAvailable(bool force);
    // Counts the frame's time off the count-down; the label shows the seconds left rounded up, and nothing
    // once they have run out.
    void UpdateLabelTimer();
    // The ad is ready: the spinner goes away.
    void OnAdBecameAvailable();

    void OnFrame() override;
};

} // namespace game
