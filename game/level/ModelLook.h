// The hook that draws obstacles and scenery pieces. A factory builds the working parts of an object itself
// (moving nodes, colliders, animations) and asks its look for the drawn form: Build fills `root` with the
// nodes of the model called `model` ("obstacle_rotating_bar", "scenery_pine" ...), each node a child object
// named as the node at the node's place. A look that has no such model returns false and leaves `root` as
// it was; the factory then draws its own primitive placeholder. A look that builds the model must give it
// the nodes the factory names (ObstacleKinds and SceneryPieces list them), or the factory falls back too.
// Peers: ModelKit calls it; a look over data-driven models can be given to the registries.
#pragma once

#include <string_view>

namespace engine {
class SceneObject;
}

namespace game {

class ModelLook {
public:
    virtual ~ModelLook() = default;
    virtual bool Build(std::string_view model, engine::SceneObject& root) = 0;
};

} // namespace game
