// The gauge on the finish bin: a fill bar drawn by a material whose float "_FillAmount" is the shown fill,
// and a needle that swings about the vertical from `minAngle` when empty to `maxAngle` when full.
// The needle is set in world angles, so the bin must stand unturned in yaw for it to read right.
// Hooks: OnFirstFrame (shows its fill). Peers: the game controller sets the stored fill as each level loads,
// so the meter starts a level at the fill stored before it; FinishBin raises the fill with each bag.
#pragma once

#include "engine/core/Component.h"

#include <memory>

namespace engine {
class Material;
class Transform;
} // namespace engine

namespace game {

class TrashMeter : public engine::Component {
public:
    std::shared_ptr<engine::Material> trashMaterial; // its "_FillAmount" is the shown fill
    engine::Transform* arrow = nullptr;              // the needle
    float minAngle = 43.0f;                          // degrees about the vertical at fill 0
    float maxAngle = -43.0f;                         // degrees about the vertical at fill 1
    float progress = 0.0f;                           // shown fill, always 0..1

    // Clamps to 0..1 (anything not a number reads as empty) and redraws.
    void SetProgress(float prog);
    // Redraws the bar and the needle from `progress`.
    void ApplyProgress();

    void OnFirstFrame() override;
};

} // namespace game
