// A straight line on a canvas from p0 to p1: its object's rectangle becomes a bar `thickness` wide along the
// segment, so the line is drawn by the canvas's own pass (an Image on the object gives it its colour). Points
// are canvas units from the parent rectangle's bottom left corner; z is not used. A zero-length line draws
// nothing. Hooks: OnLateFrame (Apply, before the UI pass places it). Peers: its object's UIRect.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace game {

class Line : public engine::Component {
public:
    glm::vec3 p0{0.0f};
    glm::vec3 p1{0.0f};
    float thickness = 4.0f; // canvas units

    // Lays the rectangle along the segment now.
    void Apply();
    void OnLateFrame() override { Apply(); }
};

} // namespace game
