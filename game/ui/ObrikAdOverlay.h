// How the publisher stand-in shows an ad in a window: a full-screen card that says plainly it is a simulated
// advertisement, with the placement id, a countdown on real time and a close button. A rewarded ad counts
// down "Reward in 5"; closed before the end it earns nothing, run to the end it shows "Reward earned" and
// closes by itself a moment later (or at once on the close button), earning the reward. An interstitial
// counts down a shorter time and closes by itself at the end, or earlier on the close button.
// While an ad is on screen game time is held (the clock's hold, so the time scale is left to its owners) and
// the card, on a canvas drawn over every other one (screens, banner, level transition), takes every touch;
// keys are held too, so the back button and the developer keys do not act on the screens underneath.
// It belongs to the scene that builds it: plugged into the stand-in while active, and an ad still open when
// the overlay goes away (scene unloaded, quit) is closed as not earned, so the stand-in still answers the
// caller exactly once and no later frame refers to the overlay. The stand-in delivers every answer on the
// main loop, on a later frame.
// Hooks: OnCreate (builds the card), OnActivate/OnDeactivate (plug into and out of the stand-in, close an
// open ad), OnFrame (countdown). Peers: Obrik (the stand-in), engine::Clock (real time, the game-time hold),
// engine::Keyboard (the key hold).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/services/ObrikAdPresenter.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Image;
class Scene;
class Text;
class UIRect;
} // namespace engine

namespace game {

class ObrikAdOverlay : public engine::Component, public ObrikAdPresenter {
public:
    // Over the banner strip (100) and the level transition (1000).
    static constexpr int SORT_ORDER = 10000;
    static constexpr const char* TITLE = "SIMULATED AD";
    static constexpr const char* REWARD_EARNED = "Reward earned";
    static constexpr double REWARDED_SECONDS = 5.0;     // real time until the reward is earned
    static constexpr double INTERSTITIAL_SECONDS = 3.0; // real time until an interstitial closes itself
    static constexpr double EARNED_SECONDS = 1.5;       // "Reward earned" stays this long before closing

    // A root canvas of its own drawn over every other, holding the overlay (idle until an ad is presented).
    static ObrikAdOverlay& Create(engine::Scene& scene);

    void Present(ObrikAdKind kind, const std::string& place,
                 std::function<void(bool earned)> closed) override;
    bool IsShowing() const { return state != State::Idle; }
    // What the close button does: closes the ad, earning the reward only once the countdown has run out.
    void CloseByPlayer();

    // Made in OnCreate. The card is the full-screen element shown while an ad is.
    engine::UIRect* Card() const { return card; }
    engine::Button* CloseButton() const { return closeButton; }
    const engine::Text* Countdown() const { return countdown; }
    const engine::Text* Placement() const { return placement; }

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;

private:
    enum class State { Idle, Counting, Earned };

    void Build();
    void Refresh();
    // Hides the card, releases the game-time hold and answers the stand-in once.
    void Finish(bool earned);
    double Elapsed() const;
    double Duration() const;

    State state = State::Idle;
    ObrikAdKind kind = ObrikAdKind::Rewarded;
    std::function<void(bool)> closed;
    double shownAt = 0.0;  // real time the ad opened
    double earnedAt = 0.0; // real time the reward was earned
    bool holdingGameTime = false;
    bool holdingKeys = false;

    engine::UIRect* card = nullptr;
    engine::Text* kindLine = nullptr;
    engine::Text* placement = nullptr;
    engine::Text* countdown = nullptr;
    engine::Text* hint = nullptr;
    engine::Image* progress = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Subscription closeClicked;
};

} // namespace game
