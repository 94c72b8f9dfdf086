// Holds an object at one world orientation whatever its parent does (a vane or a flag that keeps to the
// wind while the prop it stands on is turned).
// Hooks: OnLateFrame (after every per-frame update has moved the parents).
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace game {

class UpdateRotation : public engine::Component {
public:
    glm::vec3 rotation{0.0f}; // world Euler angles, degrees

    void OnLateFrame() override;
};

} // namespace game
