// A model description turned into meshes (ModelBuilder's output), ready to be instantiated any number of
// times: every instance draws the same meshes. Each node holds at most one mesh of its fixed-colour parts
// and one mesh per material slot its parts use, so a node costs one draw call per kind of material. Each
// mesh with round parts has a coarse twin (fewer sides) that the renderer draws where the copy is small on
// screen; meshes of flat-sided parts only have none.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Mesh;

struct BuiltNode {
    std::string name;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::shared_ptr<Mesh> mesh; // the fixed-colour parts; null when there are none
    std::vector<std::pair<std::string, std::shared_ptr<Mesh>>> slotMeshes; // in order of first use
    // The coarse twins: of `mesh`, and of each slot mesh at the same place; null where there is none.
    std::shared_ptr<Mesh> farMesh;
    std::vector<std::shared_ptr<Mesh>> slotFarMeshes;
    std::vector<BuiltNode> children;
};

struct BuiltModel {
    std::string name;
    std::vector<BuiltNode> nodes;

    // Axis-aligned bounds of every mesh in the model's root space; both zero when nothing is drawn.
    std::pair<glm::vec3, glm::vec3> Bounds() const;
    // Meshes drawn per instance.
    int MeshCount() const;
    const BuiltNode* FindNode(std::string_view nodeName) const;
};

} // namespace engine
