// Position, rotation and scale of a scene object relative to its parent, and the world-space view of them.
// The local fields are plain members. The world matrix and rotation are cached: each transform remembers
// the local values and the parent (and the parent's cache stamp) it last built them from, and rebuilds only
// when one of those differs, so an object that did not move costs a comparison up its chain, not a chain of
// matrix products. The results are bit for bit what building them afresh gives, and always current. While the
// engine has a transform read stretch open (Engine::TransformReads) a transform that was checked once in it
// is taken as current without comparing again, so objects sharing ancestors do not compare them again each.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace engine {

class SceneObject;

class Transform {
public:
    // `readPass` is the owning engine's read stretch number (Engine::TransformReadPass), read in place.
    Transform(SceneObject& owner, const std::uint64_t& readPass) : readPass(&readPass), owner(owner) {}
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

    // Forgets the cached world values (the owner calls it when its parent changes).
    void InvalidateWorld() {
        world.valid = false;
        checkedPass = 0;
    }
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
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        const Transform* parent = nullptr;
        std::uint64_t parentStamp = 0;
        glm::mat4 localToWorld{1.0f};
        glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool valid = false;
    };
    // The world values, rebuilt first if this transform or one above it changed. Once checked in the open
    // read stretch they are taken as they are.
    const WorldCache& World() const {
        const std::uint64_t pass = *readPass;
        return pass != 0 && checkedPass == pass ? world : Refresh(pass);
    }
    const WorldCache& Refresh(std::uint64_t pass) const;

    // Next to the local fields, which a check reads anyway, so a check already made in this stretch costs
    // no other cache line.
    const std::uint64_t* readPass;
    mutable std::uint64_t checkedPass = 0; // the read stretch in which the world values were found current
    SceneObject& owner;
    mutable WorldCache world;
    mutable std::uint64_t stamp = 0;
};

} // namespace engine
