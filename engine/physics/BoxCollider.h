// A box collider: an oriented box of `size` around `center`, in the object's transform.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    glm::vec3 size{1.0f}; // full edge lengths along the local axes

    WorldShape MakeWorldShape(const glm::mat4& localToWorld) const override;
    ShapeKey Key() const override;
};

} // namespace engine
