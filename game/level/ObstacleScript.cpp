#include "game/level/ObstacleScript.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "game/level/Obstacle.h"

namespace game {

void ObstacleScript::OnCreate() {
    // Without an Obstacle above it the animation cannot be stopped by a hit; the level data must give one.
    if (Obstacle* obstacle = Object().GetComponentInParent<Obstacle>())
        collision = obstacle->OnCollision.Subscribe([this] { Obstacle_OnCollision(); });
}

void ObstacleScript::OnFirstFrame() {
    // The delay counts real time so a slowed game does not hold the start back; the animation itself then
    // runs on scaled time like the boat it threatens.
    delayCall = engine::Tweens(*this)
                    .DelayedCall(
                        delay, [this] { StartAnimation(); }, true)
                    .TieTo(*this);
}

void ObstacleScript::StartAnimation() {
    engine::TweenManager& tweens = engine::Tweens(*this);
    sequence = tweens.Sequence();
    for (const AnimEntry& entry : anims)
        AppendAnimToSequence(entry, sequence);
    sequence.SetLoops(-1, engine::LoopType::Restart).TieTo(*this);
}

void ObstacleScript::AppendAnimToSequence(const AnimEntry& anim, engine::SequenceHandle seq) {
    engine::TweenManager& tweens = engine::Tweens(*this);
    switch (anim.action) {
    case AnimAction::Wait:
        seq.AppendInterval(anim.duration);
        return;
    case AnimAction::LocalRotate:
        seq.Append(tweens.LocalRotate(GetTransform(), anim.value, anim.duration, engine::RotateMode::AddLocal)
                       .SetEase(anim.ease));
        return;
    case AnimAction::Scale:
        seq.Append(tweens.Scale(GetTransform(), anim.value, anim.duration).SetEase(anim.ease));
        return;
    }
}

void ObstacleScript::Stop() {
    sequence.Pause();
}

void ObstacleScript::Obstacle_OnCollision() {
    Stop();
}

} // namespace game
