// The prompt the back key queues on the main menu: "quit the game?" with yes and no. Yes stores the save at
// once and then quits the application cleanly; no closes the prompt. Its dialog box pops in with an out-back
// ease; the prompt's backdrop takes the touches around it, so nothing under it reacts while it is open.
// Hooks: OnSetup (button bindings), the view overrides. Peers: PersistentData (the store, flushed before
// quitting), the engine (Quit), UIDirector (the popup queue, through UIPopup::Hide).
#pragma once

#include "engine/core/Event.h"
#include "game/ui/UIPopup.h"

namespace engine {
class Button;
class UIRect;
} // namespace engine

namespace game {

class ExitPopup : public UIPopup {
public:
    static constexpr float POP_DURATION = 0.25f;

    engine::UIRect* popup = nullptr; // the dialog box
    // Scene data: the two answers, bound at set-up.
    engine::Button* yesButton = nullptr;
    engine::Button* noButton = nullptr;

    void OnSetup() override;
    void ShowAnimation(bool with_animation) override;
    void HideAnimation(bool with_animation) override;

    void OnYesButton();
    void OnNoButton();

private:
    engine::Subscription yesClicked;
    engine::Subscription noClicked;
};

} // namespace game
