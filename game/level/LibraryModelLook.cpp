/*
 * Answers a factory's request for a drawn model from the engine's model library. The names are
 * copied once at construction and Build refuses others, while DrawWith rules act only on roots
 * built after they were added.
 */
#include "game/level/LibraryModelLook.h"

#include "engine/render/ModelLibrary.h"
#include "game/level/SharedMaterials.h"

namespace game {

// The parameter hides the member and is empty after the move, so the body has to say
// `this->models`.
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
    for (const auto& [prefix, material] : drawWith)
        if (model.starts_with(prefix))
            SharedMaterials::Retarget(root, models->Materials().Colored().get(), material);
    return true;
}

void LibraryModelLook::DrawWith(std::string prefix, std::shared_ptr<engine::Material> material) {
    drawWith.emplace_back(std::move(prefix), std::move(material));
}

} // namespace game
