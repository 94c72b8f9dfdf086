/*
 * Computes the position afresh from the clock and the remembered start in each frame, so no error
 * accumulates and other moves of the object are overwritten.
 */
#include "game/view/ConstantHover.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

#include <cmath>

namespace game {

void ConstantHover::OnFirstFrame() {
    startPos = GetTransform().Position();
}

void ConstantHover::OnFrame() {
    const float t = GetEngine().GetClock().Time();
    GetTransform().SetPosition(startPos +
                               glm::vec3(0.0f, 1.0f, 0.0f) * std::sin(t * amplitude + offset) * magnitude);
}

} // namespace game
