// The chequered arch over the finish line. When the boat reaches the finish its model gives way to the
// finish particles, which burst as their object comes on.
// Hooks: none. Peers: the game controller calls OnFinishReached on the first FinishCheckers of the level.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace game {

class FinishCheckers : public engine::Component {
public:
    engine::SceneObject* model = nullptr;     // shown before the finish
    engine::SceneObject* particles = nullptr; // shown after it

    void OnFinishReached();
};

} // namespace game
