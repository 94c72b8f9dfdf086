// The level transition on a full-screen black overlay: fades to black, exchanges the level behind the black
// and hands the game back to the menu, then fades back (0.6 s in all). Developer keys: F starts a transition
// as after a win, G one as after a failure.
// Hooks: OnFirstFrame (takes the overlay's fader), OnFrame (developer keys).
// Peers through the registry: levelController (LoadLevelFromData), cameraViewController (the zoomed-in view
// behind the black). Started by the win and game-over screens; the game controller listens to
// OnLevelExchanged to hand the game back to the menu.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/SequenceHandle.h"

namespace engine {
class GroupFader;
class Scene;
} // namespace engine

namespace game {

class LevelTransitionAnimator : public engine::Component {
public:
    // Raised behind the black once the level is exchanged, with whether the transition follows a win.
    engine::Event<bool> OnLevelExchanged;

    static constexpr float FADE_DURATION = 0.25f; // seconds, each way
    static constexpr float BLACK_HOLD = 0.1f;     // seconds the screen stays black after the exchange
    static constexpr int SORT_ORDER = 1000;       // the overlay's canvas draws over every other canvas

    // The overlay's fader, from the same object; its opacity and input flags apply to the whole overlay.
    engine::GroupFader* canvasGroup = nullptr;

    // Fade to black, load the level at the stored index, raise OnLevelExchanged(`advanceLevel`: the level
    // was completed), on which the game returns to the menu, zoom in, hold, fade back. A request while a
    // transition runs is ignored: the first one already exchanges the level, and a second exchange would load
    // it again behind a half-faded screen.
    void StartLevelTransition(bool advanceLevel);
    // Behind the black, once the level is exchanged: the menu's zoomed-in view, at once.
    void OnFadedToBlack();
    bool IsTransitioning() const;

    // The overlay: a canvas drawn over all others with one full-screen black image, its fader (transparent,
    // letting touches through while idle) and the animator.
    static LevelTransitionAnimator& CreateOverlay(engine::Scene& scene);

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    // Steps 3 to 5 of the transition: exchange, OnLevelExchanged (the menu), zoom.
    void ExchangeBehindTheBlack(bool advanceLevel);
    // In this UI a non-interactable element still catches touches and counts as over the UI, so the overlay
    // blocks input exactly while it takes part in input at all.
    void SetInteractable(bool value);

    engine::SequenceHandle transition;
};

} // namespace game
