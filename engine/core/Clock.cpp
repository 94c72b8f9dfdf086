/*
 * Advances real and scaled time once per frame and pays the scaled part out in fixed physics
 * steps.
 */
#include "engine/core/Clock.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Clock::BeginFrame(double measuredRealDelta) {
    realDelta = isVirtual ? VIRTUAL_FRAME : std::max(0.0, measuredRealDelta);
    realTime += realDelta;
    // A 0.5 s stall at scale 0.5 adds only 0.05 s.
    scaledDelta = GameTimeHeld() ? 0.0 : std::min(realDelta, MAX_FRAME_DELTA) * timeScale;
    scaledTime += scaledDelta;
    physicsOwed += scaledDelta;
    ++frameCount;
}

void Clock::SetPhysicsStep(float step) {
    // NaN would pass through clamp, and NextPhysicsStep would then never return false.
    physicsStep = std::isnan(step) ? physicsStep : std::clamp(step, MIN_PHYSICS_STEP, 0.1f);
}

bool Clock::NextPhysicsStep() {
    // The tolerance keeps 50 steps per 60 virtual frames exact despite binary rounding.
    if (physicsOwed + 1e-9 < physicsStep) {
        inPhysicsStep = false;
        return false;
    }
    physicsOwed -= physicsStep;
    physicsTime += physicsStep;
    inPhysicsStep = true;
    return true;
}

} // namespace engine
