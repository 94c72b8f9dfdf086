// A steady up-and-down hover about where the object stood at its first frame.
// Hooks: OnFirstFrame (remembers the world position), OnFrame (moves the object).
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace game {

class ConstantHover : public engine::Component {
public:
    float magnitude = 1.0f; // world units of rise above and fall below `startPos`
    float amplitude = 1.0f; // radians of the sine per second of game time
    float offset = 0.0f;    // radians
    glm::vec3 startPos{0.0f};

    void OnFirstFrame() override;
    void OnFrame() override;
};

} // namespace game
