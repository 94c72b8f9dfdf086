/*
 * Multiplies the frame's small turn onto the right of the local rotation, hence the object's own
 * axes, and normalizes so that rounding errors do not build up.
 */
#include "game/view/ConstantRotation.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/SpaceMath.h"

namespace game {

void ConstantRotation::OnFrame() {
    const float dt = GetEngine().GetClock().DeltaTime();
    engine::Transform& transform = GetTransform();
    transform.SetLocalRotation(
        glm::normalize(transform.LocalRotation() * engine::math::Euler(rotation * dt)));
}

} // namespace game
