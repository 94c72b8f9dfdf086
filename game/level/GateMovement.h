// The fixed swing of a gate's moving part: after `delay` seconds of real time it turns to 90 degrees about
// its local z axis in 0.5 s, holds 1 s, turns back in 0.5 s, holds 1 s, and repeats forever on the game's
// scaled time (one pass is 3 s). A hit on the obstacle (its OnCollision) pauses the swing where it stands.
// Hooks: OnCreate (subscribes to the nearest Obstacle on this object or above), OnFirstFrame (starts the
// delay). Peers: Obstacle (OnCollision), the tween manager.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"

namespace game {

class GateMovement : public engine::Component {
public:
    static constexpr float SWING_SECONDS = 0.5f;
    static constexpr float HOLD_SECONDS = 1.0f;
    static constexpr float OPEN_DEGREES = 90.0f; // about the local z axis
    // One loop: swing open, hold open, swing shut, hold shut.
    static constexpr float CYCLE_SECONDS = 2.0f * (SWING_SECONDS + HOLD_SECONDS);

    float delay = 0.0f;         // real seconds from the object's first frame to the start of the swinging
    engine::SequenceHandle seq; // the running swing; empty until the delay has passed

    // Pauses the swing in place; before the delay has passed there is nothing to pause.
    void Stop();
    void Obstacle_OnCollision();

    void OnCreate() override;
    void OnFirstFrame() override;

private:
    void StartSwing();

    engine::Subscription collision;
    engine::TweenHandle delayCall;
};

} // namespace game
