// A steady spin about the object's own axes.
// Hooks: OnFrame (turns the object by `rotation` times the frame's game time).
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace game {

class ConstantRotation : public engine::Component {
public:
    glm::vec3 rotation{0.0f}; // degrees per second about the local x, y and z axes

    void OnFrame() override;
};

} // namespace game
