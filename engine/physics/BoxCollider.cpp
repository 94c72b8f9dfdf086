/*
 * Builds the box's world shape and packs its local center and size, without the transform, into a
 * key.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/ShapeQueries.h"

namespace engine {

WorldShape BoxCollider::MakeWorldShape(const glm::mat4& localToWorld) const {
    return shapes::MakeBox(localToWorld, center, size);
}

Collider::ShapeKey BoxCollider::Key() const {
    return {center.x, center.y, center.z, size.x, size.y, size.z, 0, 0};
}

} // namespace engine
