// The look that draws obstacles and scenery pieces with the game's shipped models (data/models): a model the
// library has is built straight onto the factory's root, node by node, so the factory's colliders and
// animations hang on the drawn nodes. A model the library lacks is answered with false (and no error), so the
// factory's placeholder stands in.
// Peers: ModelKit asks it; engine::ModelLibrary holds the models; GameScene and the level checker give it to
// the obstacle and scenery registries.
#pragma once

#include "game/level/ModelLook.h"

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Material;
class ModelLibrary;
} // namespace engine

namespace game {

class LibraryModelLook : public ModelLook {
public:
    explicit LibraryModelLook(std::shared_ptr<engine::ModelLibrary> models);

    bool Build(std::string_view model, engine::SceneObject& root) override;
    // Models whose name starts with `prefix` draw their fixed-colour parts with `material` (a material of
    // their own that a visual preset can tint) instead of the library's shared one.
    void DrawWith(std::string prefix, std::shared_ptr<engine::Material> material);

private:
    std::shared_ptr<engine::ModelLibrary> models;
    // The library's model files, read once: asking the library for a model it lacks logs an error.
    std::set<std::string, std::less<>> available;
    std::vector<std::pair<std::string, std::shared_ptr<engine::Material>>> drawWith;
};

} // namespace game
