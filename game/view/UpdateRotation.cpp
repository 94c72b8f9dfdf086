/*
 * Overwrites the world rotation in every late frame, discarding turns inherited earlier.
 */
#include "game/view/UpdateRotation.h"

#include "engine/core/SceneObject.h"

namespace game {

void UpdateRotation::OnLateFrame() {
    GetTransform().SetEulerAngles(rotation);
}

} // namespace game
