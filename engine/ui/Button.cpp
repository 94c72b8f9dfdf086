/*
 * Layers events over Control's press state: OnPress reads held after the base sets it, OnRelease
 * saves it before the base clears it.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerDown(const PointerEvent& event) {
    Control::OnPointerDown(event);
    if (held) OnPress.Raise();
}

void Button::OnPointerUp(const PointerEvent& event) {
    const bool wasHeld = held;
    Control::OnPointerUp(event);
    if (wasHeld) OnRelease.Raise();
}

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) OnClick.Raise();
}

} // namespace engine
