/*
 * Keeps a fill of 0..1 and pushes it to the material and the needle, skipping whichever is not
 * set.
 */
#include "game/level/TrashMeter.h"

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "game/util/MiscExtensions.h"

#include <algorithm>
#include <cmath>

namespace game {

void TrashMeter::OnFirstFrame() {
    SetProgress(progress);
}

void TrashMeter::SetProgress(float prog) {
    // NaN is caught first because std::clamp would let it through to the material and the angle.
    progress = std::isnan(prog) ? 0.0f : std::clamp(prog, 0.0f, 1.0f);
    ApplyProgress();
}

void TrashMeter::ApplyProgress() {
    if (trashMaterial) trashMaterial->SetFloat("_FillAmount", progress);
    if (!arrow) return;
    const glm::vec3 angles = arrow->EulerAngles();
    arrow->SetEulerAngles(
        {angles.x, MiscExtensions::Map(progress, 0.0f, 1.0f, minAngle, maxAngle), angles.z});
}

} // namespace game
