// A sphere collider of `radius` around `center`; its radius grows with the largest stretch of the transform.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    float radius = 0.5f; // local units

    WorldShape MakeWorldShape(const glm::mat4& localToWorld) const override;
    ShapeKey Key() const override;
};

} // namespace engine
