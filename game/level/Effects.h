// The game scene's container of one-shot effects (explosions, splashes, the bin's trash bursts). Effects are
// created as children of its object, or handed to Add, so that one Reset clears them all when the boat
// respawns or a level is unloaded.
// Hooks: none. Peers: registered as `effects`; Boat and LevelController call Reset.
#pragma once

#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class Effects : public engine::Component {
public:
    // Effects that live elsewhere in the scene but are cleared with the others; put them here with Add.
    std::vector<engine::SceneObject*> effects;

    // Lists `effect`; one that goes away by itself before the next Reset is skipped then.
    void Add(engine::SceneObject& effect);
    // Destroys every child of the container's object, then every object in `effects` that is still there,
    // and empties the list.
    void Reset();

private:
    // Whether each entry of `effects` added through Add still exists; a pointer to an object already freed
    // must never be used.
    std::vector<std::shared_ptr<const bool>> alive;
};

} // namespace game
