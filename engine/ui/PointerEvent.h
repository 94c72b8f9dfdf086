// What a pointer handler is told about a finger. Screen values are pixels with the origin at the top left, as
// TouchInput reports them; canvas values are in the units of the receiving element's canvas, origin bottom
// left, y up (so a drag upwards has a negative delta.y and a positive canvasDelta.y).
#pragma once

#include <glm/glm.hpp>

namespace engine {

class UIRect;

struct PointerEvent {
    int fingerId = 0;
    glm::vec2 position{0.0f};      // pixels
    glm::vec2 delta{0.0f};         // pixels since this finger's previous event
    glm::vec2 pressPosition{0.0f}; // pixels where the finger landed
    glm::vec2 canvasPosition{0.0f};
    glm::vec2 canvasDelta{0.0f};
    glm::vec2 canvasPressPosition{0.0f};
    bool dragging = false;     // the finger has moved past the drag threshold
    UIRect* hit = nullptr;     // the element under the finger now (null when it is over no element)
    UIRect* pressed = nullptr; // the element whose handlers took the press (null when none did)
};

} // namespace engine
