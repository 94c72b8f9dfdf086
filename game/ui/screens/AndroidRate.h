// The rate-the-app panel that the game controller enters instead of the main menu after a level once the
// player is far enough and the services ask for it: a dialog with five stars and a rate button. The stars
// invite with a looping pulse until the player picks a number; picking fills the stars up to the one tapped
// and makes the rate button active. Rate tracks the rating and, for four or five stars, opens the game's page
// in the store; rate and close both return to the main menu. The close button pops in only 2 s after the
// dialog, so a tap meant for the screen before cannot dismiss it.
// Hooks: OnSetup (button bindings), the view overrides. Peers: ObrikTracker (GameRateAndroid), BuildInfo
// (the application identifier), UrlOpener (the store page), UIDirector (MainMenu), TweenManager.
#pragma once

#include "engine/core/Event.h"
#include "engine/tween/SequenceHandle.h"
#include "game/ui/UIPanel.h"

#include <string>
#include <vector>

namespace engine {
class SceneObject;
class UIRect;
} // namespace engine

namespace game {

class AndroidRate : public UIPanel {
public:
    struct Star {
        engine::UIRect* owner = nullptr;       // scaled by the invitation
        engine::SceneObject* filled = nullptr; // shown when the star is chosen
        engine::SceneObject* empty = nullptr;  // shown when it is not
    };

    static constexpr const char* STORE_PAGE_PREFIX = "market://details?id=";
    static constexpr int GOOD_RATING = 4; // from this many stars on, the store page opens
    static constexpr float STAR_PULSE_SCALE = 1.15f;
    static constexpr float STAR_PULSE_HALF = 0.15f;
    static constexpr float POPUP_DURATION = 0.25f;
    static constexpr float EXIT_DURATION = 0.5f;
    static constexpr float EXIT_DELAY = 2.0f;
    static constexpr float EXIT_AMPLITUDE = 1.0f;
    static constexpr float EXIT_PERIOD = 0.65f;

    std::vector<Star> stars;
    engine::UIRect* popup = nullptr;
    engine::SceneObject* rateButtonDisabled = nullptr;
    engine::SceneObject* rateButtonEnabled = nullptr;
    engine::UIRect* exitButton = nullptr;
    engine::SceneObject* particles = nullptr;
    int lastStarCount = 0; // 0: none chosen
    engine::SequenceHandle starAnimation;

    // The store page of this build: STORE_PAGE_PREFIX and the application identifier.
    static std::string StorePageUrl();

    void OnSetup() override;
    void Show(bool with_animation) override;
    void ShowAnimation(bool with_animation) override;
    void HideAnimation(bool with_animation) override;
    void OnShowFinished() override;

    void OnStarClick(int star);
    // Emits the button pulse and enters the main menu.
    void OnCloseButton();
    void OnRateButton();
    // The close button has popped in, so the back key may close the dialog as the button would.
    bool CanClose() const;

    void SetStarEnabled(const Star& star);
    void SetStarDisabled(const Star& star);
    // Star i swelling and back (0.3 s), as one tween for the invitation sequence; none for a bad index.
    engine::TweenHandle GetStarPopAnimation(int i);
    void UpdateRateButton();

private:
    std::vector<engine::Subscription> clicks;
};

} // namespace game
