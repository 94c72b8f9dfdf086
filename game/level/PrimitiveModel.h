// A model described as a few primitive pieces on named nodes, in numbers: the one description an obstacle's
// colliders and its placeholder look are both made from, so the two cannot disagree. Each node is a child
// object (of the root or of another node) at a fixed local pose; each piece is a box, sphere, cylinder or
// cone in its node's frame. Solid pieces also give a trigger collider a little smaller than the piece
// (COLLIDER_SHRINK of every measure), which always lies inside the drawn shape:
//   box      -> a box collider of the shrunk size
//   sphere   -> a sphere collider of the shrunk smallest radius (spheres may be stretched; see `size`)
//   cylinder -> a capsule along the cylinder's axis, no wider than half the cylinder's height
//   cone     -> never solid (a tip cannot be fair to hit)
// Peers: ModelKit draws it; ObstacleKinds and SceneryPieces describe the models.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Mesh;
class SceneObject;
} // namespace engine

namespace game {

class PrimitiveModel {
public:
    static constexpr float COLLIDER_SHRINK = 0.9f; // share of each drawn measure a collider covers

    enum class Shape { Box, Sphere, Cylinder, Cone };

    struct Node {
        std::string name;
        std::string parent;       // another node's name, or empty for the root
        glm::vec3 position{0.0f}; // in the parent's frame
        glm::vec3 rotation{0.0f}; // Euler degrees
    };

    struct Piece {
        std::string node;
        Shape shape = Shape::Box;
        glm::vec3 center{0.0f};   // in the node's frame
        glm::vec3 size{1.0f};     // box: edges; sphere: diameters; cylinder, cone: (diameter, height, -)
        glm::vec3 rotation{0.0f}; // Euler degrees; a cylinder's or cone's axis is its own y
        glm::vec4 color{1.0f};
        bool solid = true;
        // A box drawn as this many bands along its longest edge, alternating `color` and `stripeColor`.
        int stripes = 0;
        glm::vec4 stripeColor{1.0f};
    };

    std::string name; // what the look knows the model by
    std::vector<Node> nodes;
    std::vector<Piece> pieces;

    // The piece's shape with its colour, in its node's frame.
    static engine::Mesh PieceMesh(const Piece& piece);
    // Every piece of `node` in one mesh.
    engine::Mesh NodeMesh(std::string_view node) const;
    // Adds the nodes below `root` at their poses; an existing live child of the same name is kept.
    void BuildNodes(engine::SceneObject& root) const;
    // Whether `root` has every node (live children by name, found under their parents).
    bool HasNodes(const engine::SceneObject& root) const;
    // The live object for `node` below `root`, or null.
    engine::SceneObject* FindNode(const engine::SceneObject& root, std::string_view node) const;
    // One child object per solid piece under its node, at the piece's pose, with a trigger collider tagged
    // `tag`. Returns how many were added.
    int AddColliders(engine::SceneObject& root, const std::string& tag) const;

    const Node* GetNode(std::string_view node) const;
};

} // namespace game
