// Base of the collider shapes. A collider gives its object a shape for contacts and queries; it registers
// with the engine's PhysicsWorld while it is active and enabled (OnActivate / OnDeactivate) and reports
// contacts to the components of its object and of the KinematicBody it belongs to (the nearest active one on
// its object or an ancestor). Without a body it is static: it still reports contacts with bodies, never with
// other static colliders. Shapes live in the object's transform: its world pose and the stretch of each
// local axis apply.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/WorldShape.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

class KinematicBody;
class PhysicsWorld;

class Collider : public Component {
public:
    // Local values that decide the world shape, compared each step to notice edits.
    using ShapeKey = std::array<float, 8>;

    ~Collider() override;

    glm::vec3 center{0.0f}; // local offset of the shape's centre
    bool isTrigger = false; // a trigger only reports; the game moves everything itself anyway

    // Stable order of creation among the colliders of one world (first activation); 0 before that.
    std::uint32_t Id() const { return id; }
    // The world shape and bounds from the transform as it is now.
    WorldShape ComputeWorldShape() const;
    Aabb Bounds() const;
    // The nearest active body on this object or an ancestor, or null.
    KinematicBody* AttachedBody() const;

    virtual WorldShape MakeWorldShape(const glm::mat4& localToWorld) const = 0;
    virtual ShapeKey Key() const = 0;

    void OnActivate() final;
    void OnDeactivate() final;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world = nullptr; // set while registered
    std::uint32_t id = 0;
    std::int32_t slot = -1; // index in the world's collider table while registered
};

} // namespace engine
