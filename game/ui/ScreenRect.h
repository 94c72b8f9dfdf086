// A rectangle of the screen by its four world corners (bottom left, top left, top right, bottom right), as
// the UI camera sees them: where a coin flight starts.
#pragma once

#include <glm/glm.hpp>

namespace game {

struct ScreenRect {
    glm::vec3 corners[4];
};

} // namespace game
