/*
 * Builds a world sphere from center and radius, and packs those same four numbers into a
 * zero-padded key.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/ShapeQueries.h"

namespace engine {

WorldShape SphereCollider::MakeWorldShape(const glm::mat4& localToWorld) const {
    return shapes::MakeSphere(localToWorld, center, radius);
}

Collider::ShapeKey SphereCollider::Key() const {
    return {center.x, center.y, center.z, radius, 0, 0, 0, 0};
}

} // namespace engine
