// What the pieces of a level take from the campaign that plays them: the trash to strew along its paths and
// the seeded random draws of its set-up (trash placement, scenery choice). The level controller hands it to
// each level it loads before the level is set up; a level without supplies places no trash.
#pragma once

#include "engine/core/Template.h"

#include <random>
#include <vector>

namespace game {

struct LevelSupplies {
    float trashDensity = 1.0f; // world units between trash items along both paths of a level
    const std::vector<engine::Template>* trashPrefabs = nullptr;
    std::mt19937* random = nullptr;
};

} // namespace game
