/*
 * Keeps a requested pose until the physics step applies it. Position and rotation are separate
 * channels, each with a value and a flag, so one can wait while the other follows the transform.
 * While registered, MovePosition and MoveRotation just fill their channel, and PhysicsWorld::Step
 * later has ApplyPendingMove write it.
 */
#include "engine/physics/KinematicBody.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

#include <fmt/format.h>

namespace engine {

KinematicBody::~KinematicBody() {
    if (world) world->UnregisterBody(*this);
}

glm::vec3 KinematicBody::Position() const {
    return hasPendingPosition ? pendingPosition : GetTransform().Position();
}

glm::quat KinematicBody::Rotation() const {
    return hasPendingRotation ? pendingRotation : GetTransform().Rotation();
}

// A later call before the step replaces the target: asking for x = 1 and then x = 3 lands at 3.
void KinematicBody::MovePosition(glm::vec3 worldPosition) {
    pendingPosition = worldPosition;
    hasPendingPosition = true;
    // Outside the world (inactive, or no world installed) nothing would apply it later.
    if (!world) ApplyPendingMove();
}

void KinematicBody::MoveRotation(glm::quat worldRotation) {
    pendingRotation = worldRotation;
    hasPendingRotation = true;
    if (!world) ApplyPendingMove();
}

void KinematicBody::SetPosition(glm::vec3 worldPosition) {
    // Were the flag left set, the next ApplyPendingMove would overwrite this teleport with the
    // older target.
    hasPendingPosition = false;
    GetTransform().SetPosition(worldPosition);
}

void KinematicBody::SetRotation(glm::quat worldRotation) {
    hasPendingRotation = false;
    GetTransform().SetRotation(worldRotation);
}

void KinematicBody::ApplyPendingMove() {
    if (hasPendingPosition) GetTransform().SetPosition(pendingPosition);
    if (hasPendingRotation) GetTransform().SetRotation(pendingRotation);
    hasPendingPosition = false;
    hasPendingRotation = false;
}

void KinematicBody::OnActivate() {
    PhysicsWorld* found = GetEngine().GetSystem<PhysicsWorld>();
    if (!found) {
        Log::Warning(fmt::format("KinematicBody on '{}' has no physics world to join.", Object().name));
        return;
    }
    found->RegisterBody(*this);
}

void KinematicBody::OnDeactivate() {
    // After leaving, no step would apply the target; left pending, it would resurface after
    // reactivation.
    ApplyPendingMove();
    if (world) world->UnregisterBody(*this);
}

} // namespace engine
