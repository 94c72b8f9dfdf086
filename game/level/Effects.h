// The game scene's container of one-shot effects (explosions, splashes, the bin's trash bursts). Effects are
// created as children of its object, or handed to Add, so that one Reset clears them all when the boat
// respawns or a level is unloaded.
// Hooks: none. Peers: registered as `effects`; Boat and LevelController call Reset.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class Effects : public engine::Component {
public:
    // Effects that live elsewhere in the scene but are cleared with the others. An object put here must
    // stay alive until the next Reset.
    std::vector<engine::SceneObject*> effects;

    void Add(engine::SceneObject& effect);
    // Destroys every child of the container's object, then every object in `effects`, and empties the list.
    void Reset();
};

} // namespace game
