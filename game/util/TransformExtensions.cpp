#include "game/util/TransformExtensions.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <vector>

namespace game {

void TransformExtensions::DestroyAllChildren(engine::Transform& t) {
    // A copy: the walk must not depend on when the engine updates the child list.
    const std::vector<engine::SceneObject*> children = t.Object().Children();
    for (engine::SceneObject* child : children)
        child->Destroy();
}

void TransformExtensions::SetLayerRecursively(engine::SceneObject& object, int layer) {
    object.layer = layer;
    for (engine::SceneObject* child : object.Children())
        SetLayerRecursively(*child, layer);
}

} // namespace game
