// An on/off switch: a click flips isOn and raises OnValueChanged with the new value. The optional graphic (a
// check mark, a knob) is enabled exactly while the toggle is on. Tints come from Control.
// The UI pass keeps the graphic in step with isOn, so writing the field directly also shows.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Control.h"

namespace engine {

class Image;

class Toggle : public Control {
public:
    bool isOn = false;
    Image* graphic = nullptr; // optional, usually a child; must outlive the toggle or be cleared
    Event<bool> OnValueChanged;

    // Raises OnValueChanged only when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnCreate() override;
    void OnPointerClick(const PointerEvent& event) override;
    // Shows or hides the graphic to match isOn.
    void SyncGraphic();
    void Refresh(bool fadersAllow) override;
};

} // namespace engine
