/*
 * Creates root objects through the engine and finds objects by a path that starts at a root.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

SceneObject& Scene::CreateObject(std::string objectName) {
    SceneObject& object = engine.NewObject(*this, std::move(objectName));
    roots.push_back(&object);
    return object;
}

SceneObject* Scene::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (SceneObject* root : roots) {
        if (root->IsDestroyed() || root->name != first) continue;
        if (slash == std::string_view::npos) return root;
        // Roots may share a name, so a failed descent moves on to the next match instead of ending
        // the search.
        if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

} // namespace engine
