/*
 * Draws the sound and haptic switches from the saved states, flips them on a press, and pops the
 * panel's elements in one after another. OnSetup places the switches without animation, hides
 * buttons that do not apply and then binds the clicks. A press goes through a Toggle method, which
 * changes the saved state and hands the result to SetButtonState; that ends in SetButton, where
 * colour and knob position are applied. The panel keeps no copy of either state.
 */
#include "game/ui/screens/Settings.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/services/HapticFeedback.h"
#include "game/services/Obrik.h"
#include "game/services/ObrikConfigAccess.h"
#include "game/services/PersistentData.h"
#include "game/ui/UIDirector.h"
#include "game/ui/screens/MainMenu.h"

#include <optional>

namespace game {

namespace {

// A null object, or one with no button in it, gives an empty subscription, so a missing button is
// simply not bound.
engine::Subscription BindClick(engine::SceneObject* object, std::function<void()> handler) {
    engine::Button* button = object ? object->GetComponentInChildren<engine::Button>(true) : nullptr;
    return button ? button->OnClick.Subscribe(std::move(handler)) : engine::Subscription{};
}

} // namespace

void Settings::OnSetup() {
    UIPanel::OnSetup();
    SetButtonState(buttonSound, PersistentData::LoadSoundState(), false);
    SetButtonState(buttonHaptic, PersistentData::LoadHapticState(), false);
    // Only a known "does not apply" hides the button: while the services have not decided, withdrawing must
    // stay possible.
    const std::optional<bool> gdpr = Obrik::isGdprApplicable();
    if (buttonWithdrawConsent && gdpr.has_value() && !*gdpr) buttonWithdrawConsent->SetActive(false);
    if (buttonHaptic && ObrikConfigAccess::AreAllHapticPlacesDisabled()) buttonHaptic->SetActive(false);

    soundClicked = BindClick(buttonSound, [this] { OnSoundButton(); });
    hapticClicked = BindClick(buttonHaptic, [this] { OnHapticButton(); });
    withdrawClicked = BindClick(buttonWithdrawConsent, [this] { OnWithdrawConsent(); });
    backClicked = BindClick(buttonBack, [this] { OnBackButton(); });
}

void Settings::ShowAnimation(bool with_animation) {
    if (!IsSetUp("the show")) return;
    canvasGroup->alpha = 1.0f;
    auto* tweens = engine::TweenManager::Find(GetEngine());
    // Pops left from an earlier show would go on scaling the same transforms against the values
    // set below.
    if (tweens)
        for (engine::SceneObject* element : animateOpen)
            if (element) tweens->KillTarget(&element->transform);
    if (!with_animation || !tweens) {
        for (engine::SceneObject* element : animateOpen)
            if (element) element->transform.SetLocalScale(glm::vec3(1.0f));
        OnShowFinished();
        return;
    }
    for (std::size_t i = 0; i < animateOpen.size(); ++i) {
        engine::SceneObject* element = animateOpen[i];
        // An inactive element keeps its place in the stagger.
        if (!element || !element->ActiveSelf()) continue;
        // Zeroed now rather than when the pop begins, so an element waiting out its delay is not
        // seen at full size.
        element->transform.SetLocalScale(glm::vec3(0.0f));
        tweens->Scale(element->transform, 1.0f, POP_DURATION)
            .SetEase(engine::Ease::OutElastic, POP_AMPLITUDE, POP_PERIOD)
            .SetDelay(POP_STAGGER * static_cast<float>(i));
    }
    // `size()` is unsigned, so for an empty list 0 - 1 would wrap to a huge delay. Four elements
    // give 3 * POP_STAGGER, even if some are null or inactive.
    const float last = animateOpen.empty() ? 0.0f : POP_STAGGER * static_cast<float>(animateOpen.size() - 1);
    // Fires as the last slot's pop begins, not when it ends, so the finish step can run while
    // elements are still growing. Tied to the panel because the callback uses `this`.
    tweens
        ->DelayedCall(
            last, [this] { OnShowFinished(); }, true)
        .SetTarget(TweenTarget())
        .TieTo(*this);
}

void Settings::HideAnimation(bool) {
    if (!IsSetUp("the hide")) return;
    canvasGroup->alpha = 0.0f;
    OnHideFinished();
}

void Settings::SetButtonState(engine::SceneObject* button, bool state, bool with_animation) {
    if (state)
        SetButtonOn(button, with_animation);
    else
        SetButtonOff(button, with_animation);
}

void Settings::SetButtonOn(engine::SceneObject* button, bool with_animation) {
    SetButton(button, backgroundON, moveRange, with_animation);
}

void Settings::SetButtonOff(engine::SceneObject* button, bool with_animation) {
    // The two knob positions mirror each other around anchored x 0: a moveRange of 20 gives 20
    // when on and -20 when off.
    SetButton(button, backgroundOFF, -moveRange, with_animation);
}

// The background is the image on the BOBBLE child and the knob lies beneath that child, so without
// BOBBLE neither changes; a missing image or knob is skipped on its own.
void Settings::SetButton(engine::SceneObject* button, glm::vec4 color, float x, bool with_animation) {
    engine::SceneObject* bobble = button ? button->Find(BOBBLE) : nullptr;
    engine::Image* background = bobble ? bobble->GetComponent<engine::Image>() : nullptr;
    engine::SceneObject* knobObject = bobble ? bobble->Find(KNOB) : nullptr;
    engine::UIRect* knob = knobObject ? knobObject->GetComponent<engine::UIRect>() : nullptr;
    auto* tweens = engine::TweenManager::Find(GetEngine());
    if (with_animation && tweens) {
        if (background) {
            // A second press during the switch replaces the running tween, so that two tweens do
            // not pull the colour towards different ends.
            tweens->KillTarget(background);
            tweens->Color(*background, color, SWITCH_DURATION);
        }
        if (knob) {
            tweens->KillTarget(knob);
            tweens
                ->To<float>([knob] { return knob->anchoredPosition.x; },
                            [knob](float value) { knob->anchoredPosition.x = value; }, x, SWITCH_DURATION)
                .SetTarget(knob)
                .TieTo(knob->Object());
        }
        return;
    }
    if (background) background->color = color;
    if (knob) knob->anchoredPosition.x = x;
}

void Settings::OnSoundButton() {
    ToggleSoundButton();
    HapticFeedback::Emit(1, HapticFeedback::Place::Button);
}

void Settings::OnHapticButton() {
    // Felt only when haptics are now on.
    ToggleHapticButton();
    HapticFeedback::Emit(1, HapticFeedback::Place::Button);
}

void Settings::ToggleSoundButton() {
    SetButtonState(buttonSound, PersistentData::ToggleSoundState(), true);
}

void Settings::ToggleHapticButton() {
    SetButtonState(buttonHaptic, PersistentData::ToggleHapticState(), true);
}

void Settings::OnWithdrawConsent() {
    Obrik::revokeGdprConsent();
}

void Settings::OnBackButton() {
    // The hide step here and the menu's show step both ignore their flag, so neither fades.
    if (owner) owner->EnterPanel<MainMenu>(false);
}

} // namespace game
