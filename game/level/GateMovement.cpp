/*
 * Runs a looping open-and-close turn on this object's transform and pauses it when the obstacle is
 * hit. OnCreate subscribes to the hit, OnFirstFrame schedules StartSwing, and StartSwing builds
 * the sequence that Stop pauses through the shared `seq` handle.
 */
#include "game/level/GateMovement.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "game/level/Obstacle.h"

#include <glm/glm.hpp>

namespace game {

void GateMovement::OnCreate() {
    // With no Obstacle here or above, nothing is subscribed and no hit pauses the gate.
    if (Obstacle* obstacle = Object().GetComponentInParent<Obstacle>())
        collision = obstacle->OnCollision.Subscribe([this] { Obstacle_OnCollision(); });
}

void GateMovement::OnFirstFrame() {
    delayCall = engine::Tweens(*this)
                    .DelayedCall(
                        delay, [this] { StartSwing(); }, true)
                    .TieTo(*this);
}

void GateMovement::StartSwing() {
    engine::TweenManager& tweens = engine::Tweens(*this);
    engine::Transform& transform = GetTransform();
    // No ease is set on the turns: they take the tween library's default, as the gate always has.
    seq = tweens.Sequence();
    seq.Append(tweens.LocalRotate(transform, glm::vec3(0.0f, 0.0f, OPEN_DEGREES), SWING_SECONDS))
        .AppendInterval(HOLD_SECONDS)
        .Append(tweens.LocalRotate(transform, glm::vec3(0.0f), SWING_SECONDS))
        .AppendInterval(HOLD_SECONDS)
        .SetLoops(-1, engine::LoopType::Restart)
        .TieTo(*this);
}

void GateMovement::Stop() {
    // Pausing keeps the sequence and its current angle, where ending it would give up the handle's
    // swing.
    seq.Pause();
}

void GateMovement::Obstacle_OnCollision() {
    Stop();
}

} // namespace game
