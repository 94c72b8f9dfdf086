// An on-screen stick read from pointer drags on its element: the point where the finger lands is the centre,
// and the stick vector is the finger's offset from it over half the base's width (a unit vector beyond
// that), with each axis whose offset is inside the dead zone read as 0. A finger dragged further than
// `DragRange` from the centre pulls the centre after it, so the centre trails at exactly that distance.
// Nothing in the game listens to it (the boat is driven by finger down and up); `OnJoystickActive` receives
// the vector when set. All points and lengths are canvas units of the joystick's canvas.
// Hooks: OnFirstFrame (checks its parts: a missing base or knob is a set-up fault that stops it with
// "Joystick requires a background and a handle!"), the pointer notifications down and up, and drag movements.
// Peers: the base and knob UIRects, PointerRouter.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/PointerHandler.h"

#include <functional>
#include <glm/glm.hpp>

namespace engine {
class UIRect;
}

namespace game {

class JoystickController : public engine::Component,
                           public engine::PointerHandler,
                           public engine::DragHandler {
public:
    // Both required; they must outlive the joystick (children of it do).
    engine::UIRect* JoystickBackground = nullptr;
    engine::UIRect* JoystickHandle = nullptr;
    bool drawDebugData = false;  // show the base and knob while dragging
    bool resetOnRelease = false; // report a zero vector when the finger lifts
    // Canvas units: an axis whose offset from the centre is shorter reads 0.
    float Deadzone = 5.0f;
    // A factor of the base's width until the first frame, then that distance in canvas units.
    float DragRange = 45.0f;
    std::function<void(glm::vec2)> OnJoystickActive;
    bool inputStarted = false;
    glm::vec2 startPoint{0.0f};    // the centre of the stick
    glm::vec2 JoystickInput{0.0f}; // each axis in [-1, 1]

    void OnFirstFrame() override;
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;

    // The stick for a finger at `point`: moves the centre when the finger is out of range and reports.
    void OnInputHold(glm::vec2 point);

private:
    float BaseWidth() const;
    void ShowBase();
};

} // namespace game
