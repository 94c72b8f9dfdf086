/*
 * Builds a described model in three forms: coloured meshes for drawing, a tree of empty node
 * objects, and trigger colliders hung on those nodes. The node objects are found again by name
 * each time, so BuildNodes has to run before AddColliders, which passes over pieces whose node is
 * absent. Drawing needs no scene objects, since NodeMesh works from the description alone.
 */
#include "game/level/PrimitiveModel.h"

#include "engine/core/SceneObject.h"
#include "engine/math/SpaceMath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/ProceduralMesh.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace game {

namespace {

constexpr int ROUND_SIDES = 10;

// Looks at direct children only. Destroyed ones are passed over because they can still be listed,
// and matching one would stop BuildNodes from making its replacement.
engine::SceneObject* LiveChild(const engine::SceneObject& parent, std::string_view name) {
    for (engine::SceneObject* child : parent.Children())
        if (!child->IsDestroyed() && child->name == name) return child;
    return nullptr;
}

// Rotates first and translates second, so a piece turns about its own centre and not about the
// node's origin.
glm::mat4 PoseMatrix(glm::vec3 position, glm::vec3 rotationDegrees) {
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(engine::math::Euler(rotationDegrees));
}

// Finds the longest edge, with a tie going to the earlier axis, and lays equal bands along it. A
// box of size (4, 0.3, 0.3) with 4 stripes gets bands 1 long, centred at x = -1.5, -0.5, 0.5 and
// 1.5, starting with `color`.
engine::Mesh StripedBox(const PrimitiveModel::Piece& piece) {
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (piece.size[a] > piece.size[axis]) axis = a;
    engine::Mesh mesh("Box");
    glm::vec3 band = piece.size;
    band[axis] = piece.size[axis] / static_cast<float>(piece.stripes);
    for (int i = 0; i < piece.stripes; ++i) {
        glm::vec3 at(0.0f);
        at[axis] = -piece.size[axis] * 0.5f + band[axis] * (static_cast<float>(i) + 0.5f);
        mesh.Append(engine::ProceduralMesh::Box(band), glm::translate(glm::mat4(1.0f), at),
                    i % 2 == 0 ? piece.color : piece.stripeColor);
    }
    return mesh;
}

} // namespace

engine::Mesh PrimitiveModel::PieceMesh(const Piece& piece) {
    engine::Mesh shape;
    switch (piece.shape) {
    case Shape::Box:
        shape = piece.stripes > 1 ? StripedBox(piece) : engine::ProceduralMesh::Box(piece.size);
        break;
    case Shape::Sphere:
        // A unit sphere stretched to the diameters.
        shape.Append(engine::ProceduralMesh::Icosphere(0.5f, 1), glm::scale(glm::mat4(1.0f), piece.size));
        break;
    case Shape::Cylinder:
        shape = engine::ProceduralMesh::Cylinder(piece.size.x * 0.5f, piece.size.y, ROUND_SIDES);
        break;
    case Shape::Cone:
        shape = engine::ProceduralMesh::Cone(piece.size.x * 0.5f, piece.size.y, ROUND_SIDES);
        break;
    }
    engine::Mesh mesh("Piece");
    // A striped box already carries a colour per band, so no colour is passed that would paint
    // over them.
    mesh.Append(shape, PoseMatrix(piece.center, piece.rotation),
                piece.stripes > 1 ? std::nullopt : std::optional(piece.color));
    return mesh;
}

engine::Mesh PrimitiveModel::NodeMesh(std::string_view node) const {
    engine::Mesh mesh(name + "/" + std::string(node));
    for (const Piece& piece : pieces)
        if (piece.node == node) mesh.Append(PieceMesh(piece));
    return mesh;
}

const PrimitiveModel::Node* PrimitiveModel::GetNode(std::string_view node) const {
    for (const Node& n : nodes)
        if (n.name == node) return &n;
    return nullptr;
}

// Climbs the parent names to the root, then resolves each level on the way back down; one missing
// link makes the result null. Parent names must not form a loop, or the recursion would not end.
engine::SceneObject* PrimitiveModel::FindNode(const engine::SceneObject& root, std::string_view node) const {
    const Node* n = GetNode(node);
    if (!n) return nullptr;
    const engine::SceneObject* parent = n->parent.empty() ? &root : FindNode(root, n->parent);
    return parent ? LiveChild(*parent, n->name) : nullptr;
}

bool PrimitiveModel::HasNodes(const engine::SceneObject& root) const {
    return std::all_of(nodes.begin(), nodes.end(),
                       [&](const Node& n) { return FindNode(root, n.name) != nullptr; });
}

void PrimitiveModel::BuildNodes(engine::SceneObject& root) const {
    // Parents are listed before their children.
    for (const Node& n : nodes) {
        engine::SceneObject* parent = n.parent.empty() ? &root : FindNode(root, n.parent);
        // Skipping existing children lets this run again on a partly built tree, adding just what
        // is missing. A kept child also keeps its current pose.
        if (!parent || LiveChild(*parent, n.name)) continue;
        engine::SceneObject& object = parent->CreateChild(n.name);
        object.transform.SetLocalPosition(n.position);
        object.transform.SetLocalRotation(engine::math::Euler(n.rotation));
    }
}

// Does not look for colliders from an earlier call, so a second call on the same root adds a
// second set.
int PrimitiveModel::AddColliders(engine::SceneObject& root, const std::string& tag) const {
    int added = 0;
    for (const Piece& piece : pieces) {
        if (!piece.solid || piece.shape == Shape::Cone) continue;
        engine::SceneObject* node = FindNode(root, piece.node);
        if (!node) continue;
        // Each collider gets its own object so that it can take the piece's centre and rotation
        // without moving the node, while still following the node when it is animated.
        engine::SceneObject& holder = node->CreateChild(piece.node + "Collider");
        holder.tag = tag;
        holder.transform.SetLocalPosition(piece.center);
        holder.transform.SetLocalRotation(engine::math::Euler(piece.rotation));
        // The centre is not scaled, so the margin is even on both sides: an edge of 2 becomes 1.8,
        // leaving 0.1 at each end.
        const glm::vec3 s = piece.size * COLLIDER_SHRINK;
        switch (piece.shape) {
        case Shape::Box: {
            auto& box = holder.AddComponent<engine::BoxCollider>();
            box.size = s;
            box.isTrigger = true;
            break;
        }
        case Shape::Sphere: {
            auto& sphere = holder.AddComponent<engine::SphereCollider>();
            // The smallest diameter keeps the ball inside a stretched shape: (1, 0.6, 1) shrinks
            // to (0.9, 0.54, 0.9) and gives a radius of 0.27.
            sphere.radius = std::min({s.x, s.y, s.z}) * 0.5f;
            sphere.isTrigger = true;
            break;
        }
        case Shape::Cylinder: {
            auto& capsule = holder.AddComponent<engine::CapsuleCollider>();
            capsule.direction = engine::CapsuleDirection::Y;
            // Limited by the height as well, so the round caps do not stick out of a flat
            // cylinder: diameter 1 and height 0.6 give a radius of 0.27, not 0.45.
            capsule.radius = std::min(s.x, s.y) * 0.5f;
            capsule.height = s.y;
            capsule.isTrigger = true;
            break;
        }
        // Cones were passed over at the top of the loop; the case just completes the switch.
        case Shape::Cone:
            break;
        }
        ++added;
    }
    return added;
}

} // namespace game
