/*
 * Answers questions about a built node tree by walking it recursively: its bounds, its mesh count
 * and a node by name. The walks share no state and change nothing, and each result is worked out
 * anew per call, so callers that need one often should keep it.
 */
#include "engine/render/BuiltModel.h"

#include "engine/render/Mesh.h"

#include <glm/gtc/matrix_transform.hpp>
#include <limits>

namespace engine {

namespace {

// Widens `low` and `high` in place. Every vertex is transformed, not just the corners of a mesh's
// box, so the bounds stay tight under rotation.
void Grow(const std::vector<BuiltNode>& nodes, const glm::mat4& parent, glm::vec3& low, glm::vec3& high) {
    for (const BuiltNode& node : nodes) {
        // Scale applies first, then rotation, then translation, all within the parent's frame.
        glm::mat4 m = glm::translate(parent, node.position) * glm::mat4_cast(node.rotation);
        m = glm::scale(m, node.scale);
        auto add = [&](const std::shared_ptr<Mesh>& mesh) {
            if (!mesh) return;
            for (const glm::vec3& p : mesh->Positions()) {
                const glm::vec3 q = glm::vec3(m * glm::vec4(p, 1.0f));
                low = glm::min(low, q);
                high = glm::max(high, q);
            }
        };
        add(node.mesh);
        for (const auto& [slot, mesh] : node.slotMeshes)
            add(mesh);
        Grow(node.children, m, low, high);
    }
}

int Count(const std::vector<BuiltNode>& nodes) {
    int n = 0;
    for (const BuiltNode& node : nodes)
        n += (node.mesh ? 1 : 0) + static_cast<int>(node.slotMeshes.size()) + Count(node.children);
    return n;
}

// Depth first, a node before its children, so the first match in that order wins. The pointer
// leads into the tree and dangles once the vectors holding the node change.
const BuiltNode* Find(const std::vector<BuiltNode>& nodes, std::string_view name) {
    for (const BuiltNode& node : nodes) {
        if (node.name == name) return &node;
        if (const BuiltNode* found = Find(node.children, name)) return found;
    }
    return nullptr;
}

} // namespace

std::pair<glm::vec3, glm::vec3> BuiltModel::Bounds() const {
    // Inverted extremes let the first vertex set both corners; if they are still inverted
    // afterwards, no vertex was found.
    glm::vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    Grow(nodes, glm::mat4(1.0f), low, high);
    if (low.x > high.x) return {glm::vec3(0.0f), glm::vec3(0.0f)};
    return {low, high};
}

int BuiltModel::MeshCount() const {
    return Count(nodes);
}

const BuiltNode* BuiltModel::FindNode(std::string_view nodeName) const {
    return Find(nodes, nodeName);
}

} // namespace engine
