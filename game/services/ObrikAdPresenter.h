// Where the stand-in shows a simulated ad. Without a presenter (headless) the stand-in answers at once with
// its configured outcome; a windowed overlay implements this to show a full-screen ad with a countdown and a
// close button. The stand-in defers the result to the main loop and delivers it exactly once, whatever the
// presenter does.
#pragma once

#include <functional>
#include <string>

namespace game {

enum class ObrikAdKind { Rewarded, Interstitial };

class ObrikAdPresenter {
public:
    virtual ~ObrikAdPresenter() = default;
    // Shows the ad for `place`; calls `closed` when it closes, with true when it ran to the end (the reward
    // is earned). `closed` may be called from any later point of the main loop, or even at once.
    virtual void Present(ObrikAdKind kind, const std::string& place,
                         std::function<void(bool earned)> closed) = 0;
};

} // namespace game
