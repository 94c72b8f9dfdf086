// Position, rotation and scale of a scene object relative to its parent, and the world-space view of them.
// The local fields are plain members; world values are derived on demand by walking up the parents, so they
// are always current (hierarchies in this game are shallow).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    SceneObject& Object() const { return owner; }
    Transform* Parent() const;

    glm::vec3 Position() const;
    void SetPosition(glm::vec3 world);
    glm::quat Rotation() const;
    void SetRotation(glm::quat world);
    // World scale ignoring shear, as the product of the scales up the chain.
    glm::vec3 LossyScale() const;

    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const;

    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const;
    glm::vec3 InverseTransformDirection(glm::vec3 world) const;
    // Direction with scale applied (for sizes and offsets).
    glm::vec3 TransformVector(glm::vec3 local) const;

    void LookAt(glm::vec3 worldTarget, glm::vec3 worldUp = {0.0f, 1.0f, 0.0f});
    void Translate(glm::vec3 worldDelta) { SetPosition(Position() + worldDelta); }
    // Turn about a world axis through the object's own position.
    void Rotate(glm::vec3 worldAxis, float degrees);

private:
    SceneObject& owner;
};

} // namespace engine
