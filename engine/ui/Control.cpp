/*
 * Tracks a press through held and inside, and turns them into the target image's tint. The pointer
 * hooks change the flags before calling RefreshTint, which reads them. Leaving the element keeps
 * held set, so coming back shows the pressed tint again.
 */
#include "engine/ui/Control.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"

namespace engine {

bool Control::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    const UIRect* rect = Object().GetComponent<UIRect>();
    return !rect || rect->EffectiveInteractable();
}

void Control::OnCreate() {
    if (!targetImage) targetImage = Object().GetComponent<Image>();
}

void Control::OnDeactivate() {
    held = false;
    inside = false;
    // Written directly, because RefreshTint could choose the disabled tint here.
    if (targetImage && !targetImage->IsDestroyed()) targetImage->tint = normalTint;
}

void Control::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable()) return;
    held = true;
    inside = true;
    RefreshTint(true);
}

void Control::OnPointerUp(const PointerEvent&) {
    held = false;
    RefreshTint(IsInteractable());
}

void Control::OnPointerEnter(const PointerEvent&) {
    inside = true;
    if (held) RefreshTint(IsInteractable());
}

void Control::OnPointerExit(const PointerEvent&) {
    inside = false;
    if (held) RefreshTint(IsInteractable());
}

void Control::RefreshTint(bool fadersAllow) {
    if (!targetImage || targetImage->IsDestroyed()) return;
    const bool usable = fadersAllow && interactable && IsActiveAndEnabled();
    // Disabled wins over pressed: clearing interactable during a press shows disabledTint although
    // held stays set.
    targetImage->tint = !usable ? disabledTint : IsPressed() ? pressedTint : normalTint;
}

} // namespace engine
