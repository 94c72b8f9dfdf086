// A capsule collider: a segment along one local axis swept by `radius`, `height` long from cap to cap.
// The height scales with that axis's stretch, the radius with the larger stretch of the other two.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f; // local units
    float height = 2.0f; // full length including both caps; below 2 × radius: a sphere
    CapsuleDirection direction = CapsuleDirection::Y; // local axis of the length

    WorldShape MakeWorldShape(const glm::mat4& localToWorld) const override;
    ShapeKey Key() const override;
};

} // namespace engine
