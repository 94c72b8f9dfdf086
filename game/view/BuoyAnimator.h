// Bobs a floating prop: every physics step its local height follows `curve` and its tilt about its own x axis
// follows the same curve a quarter turn later. The curve repeats over its keys' span; each prop starts at its
// own point of it (`offset`), so props side by side do not bob in step.
// Hooks: OnFirstFrame (draws the offset), OnPhysicsStep (moves the object).
#pragma once

#include "engine/core/Component.h"
#include "engine/render/FloatCurve.h"

namespace game {

class BuoyAnimator : public engine::Component {
public:
    engine::FloatCurve curve = DefaultCurve();
    float amplitude = 1.0f;      // curve time per second of game time
    float magnitude = 1.0f;      // world units of height per unit of curve value
    float rotationAmount = 1.0f; // degrees of tilt per unit of curve value
    float offset = 0.0f;         // where on the curve the prop starts, 0..1; drawn before the first frame
    float rotationOffset = 0.0f; // offset + 0.75

    // One smooth swell over a span of 1: from -1 up to 1 and back.
    static engine::FloatCurve DefaultCurve();
    // The value of `curve` at `time`, repeated over its keys' span.
    float Sample(float time) const;

    void OnFirstFrame() override;
    void OnPhysicsStep() override;
};

} // namespace game
