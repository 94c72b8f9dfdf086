// The main menu: the logo (first menu of a run only), the play button, and the customize and settings
// buttons. It has no transition of its own: it is shown and removed at once. The player leaves it with its
// buttons or just by touching the river to drive (the game controller enters Gameplay when the boat starts
// moving while the menu is visible). Its show hides every header.
// The back key queues the exit prompt at the head while the menu is visible (the game controller, which
// routes the back key among the screens, calls OnBackKey); pressed again with the prompt open, it still
// leaves a single prompt.
// Hooks: OnSetup (binds the play, customize and settings buttons), the view overrides. Peers:
// UIDirector, Gameplay, Customize, Settings, ExitPopup, StaticHelper::cameraViewController (the menu zoom,
// when the scene has a camera rig).
#pragma once

#include "engine/core/Event.h"
#include "game/ui/UIPanel.h"

namespace engine {
class Button;
class Image;
} // namespace engine

namespace game {

class MainMenu : public UIPanel {
public:
    engine::Image* logo = nullptr;
    // True until the game controller first returns to the menu after a level: the first menu of this run of
    // the app, the one with the logo and the zoom-in.
    bool firstLaunch = true;

    // Scene data: the menu's buttons, bound to OnPlayButton, OnCustomizeButton and OnSettingsButton at
    // set-up. May be null.
    engine::Button* playButton = nullptr;
    engine::Button* customizeButton = nullptr;
    engine::Button* settingsButton = nullptr;

    void OnSetup() override;
    void Show(bool with_animation) override;
    void Hide(bool with_animation) override;
    // Never fade: full opacity or none, and the finish step at once, whatever `with_animation` says.
    void ShowAnimation(bool with_animation) override;
    void HideAnimation(bool with_animation) override;

    void OnPlayButton();
    void OnCustomizeButton();
    void OnSettingsButton();
    // Queues the exit prompt while the menu is visible.
    void OnBackKey();

private:
    engine::Subscription playClicked;
    engine::Subscription customizeClicked;
    engine::Subscription settingsClicked;
};

} // namespace game
