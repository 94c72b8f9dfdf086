#include "game/level/LibraryModelLook.h"

#include "engine/render/ModelLibrary.h"

namespace game {

LibraryModelLook::LibraryModelLook(std::shared_ptr<engine::ModelLibrary> models) : models(std::move(models)) {
    if (!this->models) return;
    for (const std::string& name : this->models->Names())
        available.insert(name);
}

bool LibraryModelLook::Build(std::string_view model, engine::SceneObject& root) {
    if (!models || available.find(model) == available.end()) return false;
    const engine::Template recipe = models->GetTemplate(model);
    if (!recipe.IsValid()) return false;
    // Onto the root itself: the model's nodes become the root's children, as the factories expect.
    recipe.BuildOn(root);
    return true;
}

} // namespace game
