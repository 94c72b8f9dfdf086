// Copies of a 3D vector with one component replaced, for camera and preset positions.
#pragma once

#include <glm/vec3.hpp>

namespace game {

class Vector3Extensions {
public:
    Vector3Extensions() = delete;

    static glm::vec3 SetX(glm::vec3 v, float x) { return {x, v.y, v.z}; }
    static glm::vec3 SetY(glm::vec3 v, float y) { return {v.x, y, v.z}; }
    static glm::vec3 SetZ(glm::vec3 v, float z) { return {v.x, v.y, z}; }
};

} // namespace game
