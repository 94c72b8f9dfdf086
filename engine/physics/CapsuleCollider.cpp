/*
 * Builds the capsule's world shape and packs its local dimensions into a key.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/ShapeQueries.h"

namespace engine {

WorldShape CapsuleCollider::MakeWorldShape(const glm::mat4& localToWorld) const {
    return shapes::MakeCapsule(localToWorld, center, radius, height, static_cast<int>(direction));
}

Collider::ShapeKey CapsuleCollider::Key() const {
    // With the direction included, a change of axis alone alters the key.
    return {center.x, center.y, center.z, radius, height, static_cast<float>(direction), 0, 0};
}

} // namespace engine
