/*
 * Every way of changing isOn ends in SyncGraphic, which copies it to the graphic's enabled state.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Image.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (isOn == on) return;
    isOn = on;
    // Done before the event, so handlers already find the graphic matching the new value.
    SyncGraphic();
    OnValueChanged.Raise(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    SyncGraphic();
}

void Toggle::OnCreate() {
    Control::OnCreate();
    SyncGraphic();
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::Refresh(bool fadersAllow) {
    RefreshTint(fadersAllow);
    SyncGraphic();
}

void Toggle::SyncGraphic() {
    // Calls SetEnabled only on a real difference, since Refresh comes here repeatedly.
    if (graphic && !graphic->IsDestroyed() && graphic->IsEnabled() != isOn) graphic->SetEnabled(isOn);
}

} // namespace engine
