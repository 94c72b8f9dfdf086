// A pressable button: raises OnClick when a finger that pressed it lifts over it again, and OnPress and
// OnRelease as the finger lands and lifts. Nothing is raised while it is not interactable. Tints come from
// Control. Peers: PointerRouter delivers the pointer notifications.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Control.h"

namespace engine {

class Button : public Control {
public:
    Event<> OnClick;
    Event<> OnPress;
    Event<> OnRelease;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
};

} // namespace engine
