// A collider's shape placed in the world, in the few forms the overlap and ray tests work on: an oriented
// box, or a segment swept by a radius (a sphere is a segment of zero length, a capsule a longer one).
// Colliders produce these from their local fields and their object's transform; PhysicsWorld caches them per
// step.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    // Touching boxes count as overlapping, like the exact shape tests.
    bool Overlaps(const Aabb& other) const {
        return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y && max.y >= other.min.y &&
               min.z <= other.max.z && max.z >= other.min.z;
    }
    bool Contains(glm::vec3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
};

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule };

struct WorldShape {
    ShapeKind kind = ShapeKind::Sphere;
    glm::vec3 center{0.0f};
    // Box only: the columns are the box's local axes in world space, orthonormal.
    glm::mat3 axes{1.0f};
    glm::vec3 halfExtents{0.0f};
    // Sphere and capsule: the core segment (both ends equal for a sphere) and the radius around it.
    glm::vec3 segmentA{0.0f};
    glm::vec3 segmentB{0.0f};
    float radius = 0.0f;
};

} // namespace engine
