// Copies of a 2D vector with one component replaced, for positions of UI elements.
#pragma once

#include <glm/vec2.hpp>

namespace game {

class Vector2Extensions {
public:
    Vector2Extensions() = delete;

    static glm::vec2 SetY(glm::vec2 v, float y) { return {v.x, y}; }
};

} // namespace game
