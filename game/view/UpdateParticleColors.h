// Gives the particle system on its object the start colour `index` of a boat skin's colour list, so a
// skin's effects wear the skin's colours. An index beyond the list, or an object without a particle system,
// is left as it is.
// Hooks: OnCreate (takes the colours of the skin the registry's visual controller applied last; an object
// made as part of a skin's model is made before that skin is recorded, so it reads the skin before).
// Peers: reads the visual controller's currentBoatVisual; the game scene puts one on the crash's debris.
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
