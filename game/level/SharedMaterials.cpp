#include "game/level/SharedMaterials.h"

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

#include <vector>

namespace game {

std::shared_ptr<engine::Material> SharedMaterials::Get(std::string_view name) {
    // A null entry counts as absent: after Set() with null, the next Get() stores a fresh default.
    if (auto it = materials.find(name); it != materials.end() && it->second) return it->second;
    auto material = MakeDefault(name);
    materials[std::string(name)] = material;
    return material;
}

// Holders of the previous material keep it; only later Get() calls return the new one.
void SharedMaterials::Set(std::string_view name, std::shared_ptr<engine::Material> material) {
    materials[std::string(name)] = std::move(material);
}

std::shared_ptr<engine::Material> SharedMaterials::MakeDefault(std::string_view name) {
    const bool water = name == DIRT_WATER || name == WATER;
    // Shadows are flat patches of a darker ground colour; light and shade would only wash them out.
    const char* shader = water ? "Water" : name == SHADOW ? "Unlit" : "Lit";
    auto material = std::make_shared<engine::Material>(shader, std::string(name));
    glm::vec4 color(1.0f);
    if (name == DIRT_WATER)
        color = {0.42f, 0.55f, 0.38f, 1.0f};
    else if (name == WATER)
        color = {0.30f, 0.68f, 0.92f, 1.0f};
    else if (name == SAND)
        color = {0.93f, 0.84f, 0.62f, 1.0f};
    else if (name == GROUND)
        color = {0.47f, 0.74f, 0.36f, 1.0f};
    else if (name == SHADOW)
        color = {0.33f, 0.55f, 0.25f, 1.0f};
    else if (name == FOLIAGE)
        color = {0.31f, 0.66f, 0.35f, 1.0f};
    else if (name == ROCK)
        color = {0.56f, 0.55f, 0.52f, 1.0f};
    material->SetColor(color);
    // The river's layers fill most of the screen and stack: the swept track over the water, the water over
    // the banks, the banks over the ground. Drawn after the rest of the opaque world and top layer first,
    // each pixel is shaded once, the depth test turning away what lies under something already drawn.
    int layer = 0;
    if (name == WATER)
        layer = 1;
    else if (name == DIRT_WATER)
        layer = 2;
    else if (name == SAND)
        layer = 3;
    else if (name == GROUND)
        layer = 4;
    material->renderQueue = engine::Material::QUEUE_OPAQUE + layer;
    return material;
}

void SharedMaterials::Retarget(engine::SceneObject& root, const engine::Material* from,
                               const std::shared_ptr<engine::Material>& to) {
    std::vector<engine::MeshRenderer*> renderers;
    root.GetComponentsInChildren(renderers, true);
    for (engine::MeshRenderer* renderer : renderers)
        if (renderer->SharedMaterial().get() == from) renderer->SetSharedMaterial(to);
}

} // namespace game
