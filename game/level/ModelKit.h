// What obstacle and scenery factories draw with: the shared materials, the look hook and the placeholder
// meshes made from primitive models (one mesh per model node, made once and shared by every copy). Build
// asks the look for a model first and falls back to the placeholder when the look has no such model or
// its model lacks a node the factory needs.
// Peers: ObstacleRegistry and SceneryRegistry hold one (shared, so templates made from them stay valid);
// ModelLook; SharedMaterials.
#pragma once

#include "game/level/ModelLook.h"
#include "game/level/PrimitiveModel.h"
#include "game/level/SharedMaterials.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Mesh;
class SceneObject;
} // namespace engine

namespace game {

class ModelKit {
public:
    SharedMaterials materials;
    std::shared_ptr<ModelLook> look; // may be null: placeholders only

    // Fills `root` with the nodes of `model`, drawn by the look or by the placeholder pieces with the
    // shared material `material`. Afterwards every node of `model` exists below `root`.
    void Build(const PrimitiveModel& model, engine::SceneObject& root, std::string_view material);
    // The shared placeholder mesh of one node.
    std::shared_ptr<engine::Mesh> NodeMesh(const PrimitiveModel& model, std::string_view node);

private:
    std::map<std::string, std::shared_ptr<engine::Mesh>, std::less<>> meshes;
};

} // namespace game
