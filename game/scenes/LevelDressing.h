// What every level shows besides its paths: the water, banks and ground along the river, the swept track
// behind the boat on the river and on the finish circle, and the finish props (bin with its gauge, finish
// checkers). Level files carry only the layout; the dressing wraps their templates, so a level looks the same
// whichever file it came from.
#pragma once

#include "engine/core/Template.h"

#include <memory>

namespace engine {
class ModelLibrary;
}

namespace game {

class SharedMaterials;

class LevelDressing {
public:
    LevelDressing(std::shared_ptr<engine::ModelLibrary> models, std::shared_ptr<SharedMaterials> materials)
        : models(std::move(models)), materials(std::move(materials)) {}

    // `level` built as it is, then dressed. A missing level (an invalid template) stays missing.
    engine::Template Dress(const engine::Template& level) const;

private:
    std::shared_ptr<engine::ModelLibrary> models;
    std::shared_ptr<SharedMaterials> materials;
};

} // namespace game
