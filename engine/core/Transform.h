// Position, rotation and scale of a scene object relative to its parent, and the world-space view of them.
// The local values change only through their setters, which mark this transform and everything below it as
// changed (stopping at a subtree already marked, so a burst of sets costs each transform once). The world
// matrix and rotation are cached: a marked transform rebuilds them from its parent's current world values on
// the next read and clears its mark, and an unmarked one returns them as they are, so a read of an object
// that did not move costs one flag test. The results are bit for bit what building them afresh gives, and
// always current.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    const glm::vec3& LocalPosition() const { return localPosition; }
    const glm::quat& LocalRotation() const { return localRotation; }
    const glm::vec3& LocalScale() const { return localScale; }
    // Each does nothing when given the value already held, bit for bit.
    void SetLocalPosition(glm::vec3 position);
    void SetLocalRotation(glm::quat rotation);
    void SetLocalScale(glm::vec3 scale);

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
    // The same, without a copy: the cached matrix itself, which the next read after a change rebuilds in
    // place.
    const glm::mat4& WorldMatrix() const;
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

    // Forgets the cached world values here and below (the owner calls it when its parent changes).
    void InvalidateWorld() { MarkChanged(); }
    // Changes whenever this transform's cached world values are rebuilt.
    std::uint64_t WorldStamp() const { return stamp; }
    // The same after bringing the cached values up to date: equal to an earlier answer exactly when nothing
    // on the chain up to the root changed in between.
    std::uint64_t CheckedWorldStamp() const {
        World();
        return stamp;
    }

private:
    struct WorldCache {
        glm::mat4 localToWorld{1.0f};
        glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    // The world values, rebuilt first if this transform is marked as changed.
    const WorldCache& World() const { return changed ? Refresh() : world; }
    const WorldCache& Refresh() const;
    // Marks this transform and its subtree; a marked transform's subtree is marked already.
    void MarkChanged();

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    SceneObject& owner;
    // Set by a change here or above; cleared when the world values are rebuilt. Starts set, so the first
    // read builds them.
    mutable bool changed = true;
    mutable std::uint64_t stamp = 0;
    mutable WorldCache world;
};

} // namespace engine
