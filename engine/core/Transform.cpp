/*
 * Turns a local position, rotation and scale into world values and back. Setters go through
 * MarkChanged, which marks this transform and its subtree. Reads of the matrix or rotation go
 * through World, which calls Refresh on a marked transform, and that brings the parent up to date
 * first. Position, LossyScale and the point and vector conversions don't use the cache: they walk
 * the parent chain over the local values.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"
#include "engine/math/SpaceMath.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstring>

namespace engine {

Transform* Transform::Parent() const {
    SceneObject* parent = owner.Parent();
    return parent ? &parent->transform : nullptr;
}

// Scale is applied to a point first, then rotation, then translation, the same order
// TransformPoint uses at each level.
glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

namespace {
// Bitwise, so a NaN never matches and a sign change of zero is seen.
template <typename T> bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
} // namespace

void Transform::SetLocalPosition(glm::vec3 position) {
    if (SameBits(position, localPosition)) return;
    localPosition = position;
    MarkChanged();
}
void Transform::SetLocalRotation(glm::quat rotation) {
    if (SameBits(rotation, localRotation)) return;
    localRotation = rotation;
    MarkChanged();
}
void Transform::SetLocalScale(glm::vec3 scale) {
    if (SameBits(scale, localScale)) return;
    localScale = scale;
    MarkChanged();
}

void Transform::MarkChanged() {
    // Stopping here relies on no unmarked transform sitting below a marked one. Refresh keeps that
    // true by updating the parent before clearing its own mark, and a new transform starts marked.
    if (changed) return;
    changed = true;
    for (SceneObject* child : owner.Children())
        child->transform.MarkChanged();
}

const Transform::WorldCache& Transform::Refresh() const {
    // Marks reach down, so an unmarked parent's world values are current.
    const Transform* parent = Parent();
    // World() on the parent refreshes it too if it is marked, so one read can rebuild a whole
    // chain from the root down.
    const WorldCache* above = parent ? &parent->World() : nullptr;
    world.localToWorld = above ? above->localToWorld * LocalMatrix() : LocalMatrix();
    world.worldRotation = above ? above->worldRotation * localRotation : localRotation;
    changed = false;
    ++stamp;
    return world;
}

glm::mat4 Transform::LocalToWorld() const {
    return World().localToWorld;
}
const glm::mat4& Transform::WorldMatrix() const {
    return World().localToWorld;
}

glm::mat4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

glm::vec3 Transform::Position() const {
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

// With an unrotated root parent at (10, 0, 0) and scale 2, a world position of (14, 0, 0) is
// stored as local (2, 0, 0).
void Transform::SetPosition(glm::vec3 world) {
    const Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

glm::quat Transform::Rotation() const {
    return World().worldRotation;
}

void Transform::SetRotation(glm::quat world) {
    const Transform* parent = Parent();
    // World rotation is parent * local, so the parent's inverse goes on the left. The product is
    // normalized to keep rounding from building up; a root stores the value as given.
    SetLocalRotation(parent ? glm::normalize(glm::inverse(parent->Rotation()) * world) : world);
}

glm::vec3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent ? parent->LossyScale() * localScale : localScale;
}

glm::vec3 Transform::LocalEulerAngles() const {
    return math::EulerAngles(localRotation);
}
void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    SetLocalRotation(math::Euler(degrees));
}
glm::vec3 Transform::EulerAngles() const {
    return math::EulerAngles(Rotation());
}
void Transform::SetEulerAngles(glm::vec3 degrees) {
    SetRotation(math::Euler(degrees));
}

glm::vec3 Transform::Forward() const {
    return Rotation() * math::FORWARD;
}
glm::vec3 Transform::Right() const {
    return Rotation() * math::RIGHT;
}
glm::vec3 Transform::Up() const {
    return Rotation() * math::UP;
}

// Points and vectors are carried up (or down) the chain one level at a time: position + rotation * (scale *
// p) equals the matrix product exactly, without building or inverting 4x4 matrices.
glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    for (const Transform* t = this; t; t = t->Parent())
        local = t->localPosition + t->localRotation * (t->localScale * local);
    return local;
}

namespace {
// An axis with scale 0 has no inverse; it yields 0 here instead of an infinity or NaN.
glm::vec3 SafeDivide(glm::vec3 v, glm::vec3 scale) {
    return {scale.x != 0.0f ? v.x / scale.x : 0.0f, scale.y != 0.0f ? v.y / scale.y : 0.0f,
            scale.z != 0.0f ? v.z / scale.z : 0.0f};
}
} // namespace

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    const Transform* parent = Parent();
    // The recursion reaches the root first, then each level on the way back removes its position,
    // rotation and scale, in that order.
    const glm::vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    return SafeDivide(glm::inverse(localRotation) * (inParent - localPosition), localScale);
}
glm::vec3 Transform::TransformDirection(glm::vec3 local) const {
    return Rotation() * local;
}
glm::vec3 Transform::InverseTransformDirection(glm::vec3 world) const {
    return glm::inverse(Rotation()) * world;
}
glm::vec3 Transform::TransformVector(glm::vec3 local) const {
    // The same walk as TransformPoint with the positions left out, so moving an object or its
    // parents doesn't alter the result.
    for (const Transform* t = this; t; t = t->Parent())
        local = t->localRotation * (t->localScale * local);
    return local;
}

void Transform::LookAt(glm::vec3 worldTarget, glm::vec3 worldUp) {
    const glm::vec3 d = worldTarget - Position();
    // A target within about 1e-6 units gives no usable direction, so the rotation is left as it
    // is.
    if (glm::dot(d, d) > 1e-12f) SetRotation(math::LookRotation(d, worldUp));
}

void Transform::Rotate(glm::vec3 worldAxis, float degrees) {
    // Multiplying on the left turns about the world axis; on the right it would turn about the
    // object's own axis.
    SetRotation(glm::normalize(math::AngleAxis(degrees, worldAxis) * Rotation()));
}

} // namespace engine
