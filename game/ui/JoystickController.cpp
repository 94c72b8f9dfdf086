/*
 * Turns pointer positions into a stick vector. Press and drag both feed OnInputHold, which sets
 * the centre on the first point, computes and reports the vector, and lets the centre trail the
 * finger; release clears the state for the next press. OnFirstFrame must run once before input,
 * since it converts DragRange from a factor to a distance.
 */
#include "game/ui/JoystickController.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UIRect.h"

#include <cmath>
#include <stdexcept>

namespace game {

float JoystickController::BaseWidth() const {
    if (!JoystickBackground) return 0.0f;
    // Before the first UI pass the authored size is all there is.
    return JoystickBackground->IsLaidOut() ? JoystickBackground->Size().x : JoystickBackground->sizeDelta.x;
}

void JoystickController::OnFirstFrame() {
    if (!JoystickBackground || !JoystickHandle)
        throw std::runtime_error("Joystick requires a background and a handle!");
    // Overwrites the factor in place, so a second run would scale it again: 0.5 on a base 300 wide
    // becomes 150.
    DragRange = BaseWidth() * DragRange;
}

void JoystickController::OnInputHold(glm::vec2 point) {
    if (!inputStarted) {
        startPoint = point;
        inputStarted = true;
    }
    const glm::vec2 offset = point - startPoint;
    const float distance = glm::length(offset);
    const float half = BaseWidth() * 0.5f;
    // With a base 200 wide, half is 100: an offset of (50, 0) gives (0.5, 0) and (300, 0) gives
    // (1, 0). A zero-width base with no offset takes the second branch, where the check on half
    // avoids dividing by zero.
    if (distance > half)
        JoystickInput = offset / distance;
    else
        JoystickInput = half > 0.0f ? offset / half : glm::vec2(0.0f);
    // The dead zone is a distance of the finger: against the stick's own -1..1 range a zone of 5 would read
    // every axis as 0.
    if (std::abs(offset.x) < Deadzone) JoystickInput.x = 0.0f;
    if (std::abs(offset.y) < Deadzone) JoystickInput.y = 0.0f;
    // Moves the centre by the excess only: at distance 200 with a range of 150 it shifts 50
    // towards the finger. The vector above was taken from the old centre, and the shift keeps its
    // direction.
    if (distance > DragRange && distance > 0.0f) startPoint += offset / distance * (distance - DragRange);
    if (OnJoystickActive) OnJoystickActive(JoystickInput);
}

// Callers have checked both parts. It runs after OnInputHold, so the base is drawn at the centre
// already moved.
void JoystickController::ShowBase() {
    JoystickBackground->Object().SetActive(true);
    const float z = JoystickBackground->GetTransform().Position().z;
    JoystickBackground->GetTransform().SetPosition(glm::vec3(startPoint, z));
    // A full deflection puts the knob on the rim, half a base width from the centre.
    const glm::vec2 knob = startPoint + JoystickInput * BaseWidth() * 0.5f;
    JoystickHandle->GetTransform().SetPosition(glm::vec3(knob, JoystickHandle->GetTransform().Position().z));
}

void JoystickController::OnPointerDown(const engine::PointerEvent& event) {
    if (!JoystickBackground || !JoystickHandle) return;
    OnInputHold(event.canvasPosition);
    if (drawDebugData) ShowBase();
}

void JoystickController::OnDrag(const engine::PointerEvent& event) {
    if (!JoystickBackground || !JoystickHandle) return;
    OnInputHold(event.canvasPosition);
    if (drawDebugData) ShowBase();
}

void JoystickController::OnPointerUp(const engine::PointerEvent&) {
    inputStarted = false;
    JoystickInput = glm::vec2(0.0f);
    // Without resetOnRelease the listener gets no call here and keeps the last vector it was
    // given, though JoystickInput is already zero.
    if (resetOnRelease && OnJoystickActive) OnJoystickActive(glm::vec2(0.0f));
    if (JoystickBackground) JoystickBackground->Object().SetActive(false);
}

} // namespace game
