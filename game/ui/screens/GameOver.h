// The panel after a crash, in one of two states chosen afresh at every showing. The continue state offers to
// go on from the crash point by watching a rewarded advertisement (its no-thanks button fades in only after
// the remote `no_thanks_delay`); it is offered only while continues are left in the level, the boat got
// further than the remote `continue_min_progress_required`, and an advertisement is ready. The over state
// loses the level: its top block slides in, its restart button pops in, and the failure is tracked. Every
// showing of the continue state uses up one continue, whatever the player then does. The panel itself never
// fades; only its parts animate.
// Hooks: OnSetup (binds the buttons), the view overrides. Peers: UIDirector (progress header, Gameplay),
// the game controller (wires `continuesAvailable` to its own count and listens to OnContinueEarned to respawn
// the boat), StaticHelper::boat (progressOnPath), Obrik (rewarded ads, the remote values), ObrikTracker
// (LevelFailed), StoredLevel, the scene's one LevelTransitionAnimator, TweenManager.
#pragma once

#include "engine/core/Event.h"
#include "game/ui/UIPanel.h"

#include <memory>
#include <string>

namespace engine {
class Button;
class GroupFader;
class UIRect;
} // namespace engine

namespace game {

class GameOver : public UIPanel {
public:
    // The game controller's count of continues left in the level, which this screen reads and uses up; no
    // count: no continue is offered.
    int* continuesAvailable = nullptr;
    // A continue was paid for with an ad: the boat goes on from the crash point.
    engine::Event<> OnContinueEarned;

    // The parts' pop-in: scale 0 to 1 with an out-elastic ease.
    static constexpr float POP_DURATION = 0.5f;
    static constexpr float CONTINUE_POP_AMPLITUDE = 1.0f;
    static constexpr float CONTINUE_POP_PERIOD = 0.65f;
    static constexpr float CONTINUE_LABEL_DELAY = 0.1f;
    static constexpr float CONTINUE_ANIM_DELAY = 0.2f;
    static constexpr float CONTINUE_BUTTON_DELAY = 0.3f;
    static constexpr float OVER_POP_AMPLITUDE = 1.5f;
    static constexpr float OVER_POP_PERIOD = 1.0f;
    static constexpr float RESTART_DELAY = 0.3f;
    static constexpr float TOP_BLOCK_DELAY = 0.1f;
    static constexpr float NO_THANKS_FADE = 0.5f;

    engine::GroupFader* stateContinue = nullptr;  // the group of the continue state
    engine::GroupFader* stateOver = nullptr;      // the group of the over state
    engine::GroupFader* noThanksButton = nullptr; // carries the no-thanks Button on its object
    engine::UIRect* continueLabel = nullptr;
    engine::UIRect* continueButton = nullptr; // the continue Button is on it or below it
    engine::UIRect* restartButton = nullptr;  // the restart Button is on it or below it
    engine::UIRect* topBlock = nullptr;
    engine::UIRect* continueAnim = nullptr;
    float topBlockHiddenY = 0.0f; // anchored y of the top block before it slides in
    float topBlockShownY = 0.0f;  // and once it is in

    void OnSetup() override;
    void Show(bool with_animation) override;
    void ShowAnimation(bool with_animation) override;
    void HideAnimation(bool with_animation) override;

    void OnRestartButton();
    void OnNoThanksButton();
    void OnContinueButton();
    // The reward was earned: the boat comes back where it crashed and play goes on.
    void ContinueOK();
    // The level is lost: the panel takes no more touches and the level transition takes the game back to
    // the menu, reloading the level.
    void ContinueBAD();
    // "ad_rewarded_revive_N" for the continues left, clamped to 1..3.
    std::string GetAdVideoId() const;
    bool ShouldShowContinue() const;
    void SetContinueState(bool continueState, bool with_animation);

private:
    static void ShowState(engine::GroupFader* state);
    static void HideState(engine::GroupFader* state);
    // Stops, without completing them, the tweens on `rect` and on its transform.
    void StopTweensOf(engine::UIRect* rect) const;
    // Scale 0 to 1 after `delay`, out-elastic.
    void PopIn(engine::UIRect* rect, float delay, float amplitude, float period) const;

    engine::Subscription continueClicked;
    engine::Subscription noThanksClicked;
    engine::Subscription restartClicked;
    // The reward callback of the advertisement being shown answers only while this showing is current; a
    // new showing, or the panel going away, lets an outstanding answer fall on the floor.
    std::shared_ptr<int> adRequest;
};

} // namespace game
