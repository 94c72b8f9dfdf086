/*
 * Keeps the rig's root at a per-axis blend of its recorded start position and the target's
 * position plus `distance`. OnLateFrame and Reposition both run FollowStep, which does nothing
 * unless LiveTarget finds the target still alive.
 */
#include "game/view/CameraFollow.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/SpaceMath.h"

namespace game {

engine::SceneObject* CameraFollow::LiveTarget() {
    // The flag is fetched once per target and shared, so it stays readable after the object is
    // gone, when `Target` itself would dangle.
    if (Target != watchedTarget) {
        watchedTarget = Target;
        watchedAlive = Target ? Target->AliveFlag() : nullptr;
    }
    if (!Target || !watchedAlive || !*watchedAlive) return nullptr;
    return Target;
}

void CameraFollow::Recalculate() {
    if (engine::SceneObject* target = LiveTarget())
        distance = GetTransform().Position() - target->transform.Position();
}

void CameraFollow::Reposition() {
    FollowStep(GetEngine().GetClock().DeltaTime());
}

void CameraFollow::OnFirstFrame() {
    _StartPosition = GetTransform().Position();
}

void CameraFollow::OnLateFrame() {
    FollowStep(GetEngine().GetClock().DeltaTime());
}

void CameraFollow::FollowStep(float deltaTime) {
    engine::SceneObject* target = LiveTarget();
    if (!target) return;
    engine::Transform& rig = GetTransform();
    const glm::vec3 current = rig.Position();
    const glm::vec3 targetPosition = target->transform.Position();
    const bool follow[3] = {_FollowX, _FollowY, _FollowZ};
    const float strength[3] = {_FollowXStrength, _FollowYStrength, _FollowZStrength};
    // With start 2, target 10, offset 0 and strength 0.5 an axis aims for 6; axes not followed
    // keep their current value.
    glm::vec3 desired = current;
    for (int a = 0; a < 3; ++a)
        if (follow[a])
            desired[a] =
                _StartPosition[a] + (targetPosition[a] + distance[a] - _StartPosition[a]) * strength[a];
    // Rate 5 over a 0.02 s frame covers a tenth of the gap.
    const float gap = glm::length(desired - current);
    rig.SetPosition(engine::math::MoveTowards(current, desired, gap * _FollowSpeed * deltaTime));

    if (!lookAt) return;
    const glm::vec3 toTarget = targetPosition - rig.Position();
    // On top of the target there is no direction to aim along; scaling the angles of whatever rotation the
    // rig has would only wind it down frame after frame.
    if (glm::dot(toTarget, toTarget) < 1e-10f) return;
    rig.LookAt(targetPosition);
    // Signed angles make scaling shrink the turn: 350 at strength 0.5 becomes -5, not 175.
    glm::vec3 angles = rig.EulerAngles();
    for (int a = 0; a < 3; ++a)
        if (angles[a] > 180.0f) angles[a] -= 360.0f;
    rig.SetEulerAngles(angles * _LookAtStrength);
}

} // namespace game
