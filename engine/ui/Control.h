// The pressable part shared by buttons, toggles and sliders: an interactable flag, and the tint of a target
// image for the normal, pressed and disabled states (the tint multiplies the image's colour, so colour tweens
// keep working). A control is interactable when its own flag is set, it is active and enabled, and no
// GroupFader above it says otherwise. The pressed tint shows while a finger that pressed the control is over
// it. Hooks: OnCreate (takes the image of its object as target when none is set), OnDeactivate (forgets
// presses). The UI pass refreshes the tint every frame (UILayout).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

#include <glm/glm.hpp>

namespace engine {

class Image;

class Control : public Component, public PointerHandler {
public:
    bool interactable = true;
    // Taken from the control's own object at creation when unset. Like every component link here it is a
    // plain pointer: the image must outlive the control (a child or the same object does) or be cleared.
    Image* targetImage = nullptr;
    glm::vec4 normalTint{1.0f};
    glm::vec4 pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const;
    bool IsPressed() const { return held && inside; }

    void OnCreate() override;
    void OnDeactivate() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;

    // Sets the target's tint for the current state; `fadersAllow` is the faders' interactable flag.
    void RefreshTint(bool fadersAllow);
    // Called by the UI pass every frame, before drawing.
    virtual void Refresh(bool fadersAllow) { RefreshTint(fadersAllow); }

protected:
    bool held = false;   // a finger pressed this control and has not lifted
    bool inside = false; // a finger is over this control
};

} // namespace engine
