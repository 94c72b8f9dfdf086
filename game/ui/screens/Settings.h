// The settings panel, entered from the main menu: the sound and haptics switches, the button that withdraws
// the player's consent to personalised data processing, and the back button. Each switch is an object with a
// child "Bobble" (its background image) holding a child "Image" (the knob): on, the background takes
// `backgroundON` and the knob sits `moveRange` right of the middle; off, `backgroundOFF` and `moveRange`
// left. The states live only in the preference store: the panel reads them once at set-up and then shows what
// each toggle returns; a toggle raises PersistentData's events at once, so the sound setting takes effect for
// whoever listens. The `animateOpen` elements pop in one after another when the panel is shown animated.
// Hooks: OnSetup (switch states, consent and haptics availability, button bindings), the view overrides.
// Peers: PersistentData (the toggles), Obrik (consent), ObrikConfigAccess (the remote haptics places),
// HapticFeedback (the switches' pulse), UIDirector (MainMenu), TweenManager.
#pragma once

#include "engine/core/Event.h"
#include "game/ui/UIPanel.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {
class Button;
class SceneObject;
} // namespace engine

namespace game {

class Settings : public UIPanel {
public:
    static constexpr float SWITCH_DURATION = 0.25f;
    static constexpr float POP_DURATION = 0.5f;
    static constexpr float POP_AMPLITUDE = 1.0f;
    static constexpr float POP_PERIOD = 0.65f;
    static constexpr float POP_STAGGER = 0.05f;
    static constexpr const char* BOBBLE = "Bobble";
    static constexpr const char* KNOB = "Image";

    glm::vec4 backgroundON{0.22f, 0.84f, 0.60f, 1.0f};
    glm::vec4 backgroundOFF{0.45f, 0.48f, 0.56f, 1.0f};
    float moveRange = 60.0f; // canvas units of knob travel either side of the middle
    engine::SceneObject* buttonSound = nullptr;
    engine::SceneObject* buttonHaptic = nullptr;
    engine::SceneObject* buttonWithdrawConsent = nullptr;
    // The back button's object; scene data like the others, bound at set-up.
    engine::SceneObject* buttonBack = nullptr;
    std::vector<engine::SceneObject*> animateOpen;

    void OnSetup() override;
    void ShowAnimation(bool with_animation) override;
    void HideAnimation(bool with_animation) override;

    void OnWithdrawConsent();
    void OnBackButton();
    // The switches' handlers: flip the setting, show it and emit the button pulse.
    void OnSoundButton();
    void OnHapticButton();
    // The same without the pulse.
    void ToggleSoundButton();
    void ToggleHapticButton();

    void SetButtonState(engine::SceneObject* button, bool state, bool with_animation);
    void SetButtonOn(engine::SceneObject* button, bool with_animation);
    void SetButtonOff(engine::SceneObject* button, bool with_animation);

private:
    void SetButton(engine::SceneObject* button, glm::vec4 color, float x, bool with_animation);

    engine::Subscription soundClicked;
    engine::Subscription hapticClicked;
    engine::Subscription withdrawClicked;
    engine::Subscription backClicked;
};

} // namespace game
