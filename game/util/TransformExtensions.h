// Object-tree utilities: removing every child of an object, and putting a whole subtree on one render
// layer.
#pragma once

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace game {

class TransformExtensions {
public:
    TransformExtensions() = delete;

    // Marks every direct child of `t` for removal; they go at the end of the frame.
    static void DestroyAllChildren(engine::Transform& t);
    // Sets the layer of `object` and of all its descendants.
    static void SetLayerRecursively(engine::SceneObject& object, int layer);
};

} // namespace game
