// Press feedback for a button: the element shrinks to `scaleTo` while a finger holds it and grows back to
// `scaleFrom` when the finger lifts or slides off (and shrinks again when it slides back on). Presses are
// ignored while the element's control (button, toggle, slider) is not interactable. Hooks: the pointer
// notifications of its element (down, up, exit, enter). Peers: engine::Control on the same object (found on
// first use), TweenManager.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class Control;
}

namespace game {

class UIButtonScaleAnim : public engine::Component, public engine::PointerHandler {
public:
    float scaleFrom = 1.0f;
    float scaleTo = 0.9f;
    float scaleTime = 0.1f; // seconds
    engine::Ease ease = engine::Ease::InSine;
    // Switches the element's animator off while held; the engine has no animator yet, so it only waits for
    // one.
    bool restartAnimation = true;
    engine::TweenHandle activeTween;
    bool down = false;
    // The element's control; taken from the same object on first use.
    engine::Control* selectable = nullptr;

    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    void OnPointerExit(const engine::PointerEvent& event) override;
    void OnPointerEnter(const engine::PointerEvent& event) override;

private:
    // True when there is no control, or the control takes presses.
    bool Interactable();
    void AnimateTo(float scale);
    bool lookedForSelectable = false;
};

} // namespace game
