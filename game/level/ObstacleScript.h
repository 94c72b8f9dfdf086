// A data-driven animation of an obstacle or one of its moving parts: after `delay` seconds of real time it
// plays `anims` in order as one sequence that loops forever, restarting from the state it began in, on the
// game's scaled time. A hit on the obstacle (its OnCollision) pauses the sequence where it stands.
// Hooks: OnCreate (subscribes to the nearest Obstacle on this object or above), OnFirstFrame (starts the
// delay). Peers: Obstacle (OnCollision), the tween manager (the delay and the sequence).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "game/level/AnimEntry.h"

#include <vector>

namespace game {

class ObstacleScript : public engine::Component {
public:
    float delay = 0.0f;           // real seconds from the object's first frame to the start of the animation
    std::vector<AnimEntry> anims; // played in order
    engine::SequenceHandle sequence; // the running animation; empty until the delay has passed

    // Pauses the animation in place. Before the delay has passed there is nothing to pause, and the
    // animation still starts when the delay ends.
    void Stop();
    // Appends the one step `anim` describes to the end of `seq`; an unknown action appends nothing.
    void AppendAnimToSequence(const AnimEntry& anim, engine::SequenceHandle seq);
    void Obstacle_OnCollision();

    void OnCreate() override;
    void OnFirstFrame() override;

private:
    void StartAnimation();

    engine::Subscription collision;
    engine::TweenHandle delayCall;
};

} // namespace game
