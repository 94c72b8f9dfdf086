/*
 * Fills an object with a model's nodes and gives them something to draw. The look gets the first
 * try, and its result stays only if it has all the model's nodes; otherwise its additions are
 * destroyed and the nodes are built from primitives. The placeholder meshes come from a cache kept
 * between builds, so repeated copies share them.
 */
#include "game/level/ModelKit.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <fmt/format.h>
#include <vector>

namespace game {

void ModelKit::Build(const PrimitiveModel& model, engine::SceneObject& root, std::string_view material) {
    if (look) {
        // Children present before the look runs are noted, so the clean-up below can tell them
        // from the look's additions.
        const std::vector<engine::SceneObject*> before = root.Children();
        if (look->Build(model.name, root)) {
            if (model.HasNodes(root)) return;
            for (const PrimitiveModel::Node& node : model.nodes)
                if (!model.FindNode(root, node.name)) {
                    engine::Log::Warning(
                        fmt::format("Model {} has no node \"{}\"; its placeholder is drawn instead.",
                                    model.name, node.name));
                    break;
                }
            // Only what the look added goes; the factory's own objects stay.
            const std::vector<engine::SceneObject*> after = root.Children();
            for (engine::SceneObject* child : after)
                if (std::find(before.begin(), before.end(), child) == before.end()) child->Destroy();
        }
    }
    model.BuildNodes(root);
    const std::shared_ptr<engine::Material> shared = materials.Get(material);
    for (const PrimitiveModel::Node& node : model.nodes) {
        std::shared_ptr<engine::Mesh> mesh = NodeMesh(model, node.name);
        if (mesh->Positions().empty()) continue;
        if (engine::SceneObject* object = model.FindNode(root, node.name))
            object->AddComponent<engine::MeshRenderer>(mesh, shared);
    }
}

std::shared_ptr<engine::Mesh> ModelKit::NodeMesh(const PrimitiveModel& model, std::string_view node) {
    // The key holds names only, as in "obstacle_gate/LeftDoor", so two models with the same name
    // would share the first one's meshes.
    const std::string key = model.name + "/" + std::string(node);
    if (auto it = meshes.find(key); it != meshes.end()) return it->second;
    auto mesh = std::make_shared<engine::Mesh>(model.NodeMesh(node));
    meshes.emplace(key, mesh);
    return mesh;
}

} // namespace game
