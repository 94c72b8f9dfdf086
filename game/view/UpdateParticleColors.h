// Gives the particle system on its object the start colour `index` of a boat skin's colour list, so a
// skin's effects wear the skin's colours. An index beyond the list, or an object without a particle system,
// is left as it is.
// Hooks: OnCreate (the visual controller records no boat skin, so there is none to read yet).
// Peers: whoever holds the skin calls ApplyColors with its colours.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <vector>

namespace game {

class UpdateParticleColors : public engine::Component {
public:
    int index = 0; // into the skin's colours

    // Sets the start colour from `colors`; false when it left the particles alone.
    bool ApplyColors(const std::vector<glm::vec4>& colors);

    void OnCreate() override;
};

} // namespace game
