/*
 * Turns pointer notifications into scale tweens on the element. A press sets a flag that survives
 * sliding off, so exit and enter react only during a hold, and an accepted release clears it.
 */
#include "game/ui/UIButtonScaleAnim.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Control.h"

namespace game {

bool UIButtonScaleAnim::Interactable() {
    // The lookup runs once even when it finds nothing, so a control added later is noticed only if
    // it is assigned to selectable.
    if (!selectable && !lookedForSelectable) {
        lookedForSelectable = true;
        selectable = Object().GetComponent<engine::Control>();
    }
    return !selectable || selectable->IsInteractable();
}

void UIButtonScaleAnim::AnimateTo(float scale) {
    // Stopped first so that two tweens do not pull on the same scale; the new one takes over from
    // the current size.
    activeTween.Kill(false);
    activeTween = engine::Tweens(*this).Scale(GetTransform(), scale, scaleTime).SetEase(ease);
}

void UIButtonScaleAnim::OnPointerDown(const engine::PointerEvent&) {
    if (!Interactable()) return;
    AnimateTo(scaleTo);
    down = true;
    // With an animator on the element, restartAnimation switches it off here (the engine has none yet).
}

void UIButtonScaleAnim::OnPointerUp(const engine::PointerEvent&) {
    if (!Interactable()) return;
    AnimateTo(scaleFrom);
    down = false;
    // ...and back on here.
}

void UIButtonScaleAnim::OnPointerExit(const engine::PointerEvent&) {
    if (!Interactable() || !down) return;
    AnimateTo(scaleFrom);
}

void UIButtonScaleAnim::OnPointerEnter(const engine::PointerEvent&) {
    if (!Interactable() || !down) return;
    AnimateTo(scaleTo);
}

} // namespace game
