/*
 * Keeps the object tree consistent: parent links, child and root lists, scene pointers and the
 * cached active state. An object is listed among its parent's children, or its scene's roots when
 * it has no parent, and its place there is its sibling index. Activity changes update the whole
 * subtree's cached state before the engine is notified, and creation and destruction are handed to
 * the engine.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <fmt/format.h>

namespace engine {

SceneObject::SceneObject(Engine& engine, Scene& scene, std::string name)
    : name(std::move(name)), transform(*this), engine(engine), scene(&scene) {}

SceneObject::~SceneObject() {
    if (aliveFlag) *aliveFlag = false;
}

std::shared_ptr<const bool> SceneObject::AliveFlag() const {
    // Made on first request, so an object nobody watches has no flag; holders share it and can
    // read it after the object is gone.
    if (!aliveFlag) aliveFlag = std::make_shared<bool>(!destroyed);
    return aliveFlag;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf == active) return;
    activeSelf = active;
    RefreshActiveInHierarchy();
    engine.ActivationChanged(*this);
}

void SceneObject::RefreshActiveInHierarchy() {
    // Reads the parent's cached value, so a refresh must work from the top down. A child with
    // activeSelf true under an inactive parent gets false.
    activeInHierarchy = activeSelf && (!parent || parent->activeInHierarchy);
    for (SceneObject* child : children)
        child->RefreshActiveInHierarchy();
}

SceneObject& SceneObject::CreateChild(std::string childName) {
    SceneObject& child = engine.NewObject(*scene, std::move(childName));
    child.parent = this;
    children.push_back(&child);
    child.RefreshActiveInHierarchy();
    return child;
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = parent; o; o = o->parent)
        if (o == &ancestor) return true;
    return false;
}

void SceneObject::DetachFromParentList() {
    // The list is chosen through parent, so this must run before parent is changed.
    auto& list = parent ? parent->children : scene->roots;
    std::erase(list, this);
}

void SceneObject::MoveToScene(Scene& target) {
    scene = &target;
    for (SceneObject* child : children)
        child->MoveToScene(target);
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    if (newParent == this || (newParent && newParent->IsDescendantOf(*this))) {
        Log::Error(fmt::format("Cannot parent '{}' under its own descendant '{}'.", name, newParent->name));
        return;
    }
    // The world pose must be read before the link changes, since it depends on the old parent
    // chain.
    const glm::vec3 worldPosition = transform.Position();
    const glm::quat worldRotation = transform.Rotation();
    const glm::vec3 worldScale = transform.LossyScale();
    DetachFromParentList();
    parent = newParent;
    transform.InvalidateWorld();
    if (newParent) {
        newParent->children.push_back(this);
        if (newParent->scene != scene) MoveToScene(*newParent->scene);
    } else {
        scene->roots.push_back(this);
    }
    if (worldPositionStays) {
        transform.SetPosition(worldPosition);
        transform.SetRotation(worldRotation);
        const glm::vec3 parentScale = newParent ? newParent->transform.LossyScale() : glm::vec3(1.0f);
        // Divides out the new parent's scale: world 3 under parent 2 gives local 1.5. An axis
        // where the parent is 0 takes the world value, avoiding a division by zero.
        transform.SetLocalScale(glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                                          parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                                          parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z));
    }
    const bool wasActive = activeInHierarchy;
    RefreshActiveInHierarchy();
    if (wasActive != activeInHierarchy) engine.ActivationChanged(*this);
}

int SceneObject::SiblingIndex() const {
    const auto& list = parent ? parent->children : scene->roots;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void SceneObject::SetSiblingIndex(int index) {
    auto& list = parent ? parent->children : scene->roots;
    std::erase(list, this);
    // Clamped after the removal, so the index is the final position: in A, B, C, moving A to 1
    // gives B, A, C, and anything above 2 puts it last.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* current = this;
    // For "Panel/Title" the first pass takes "Panel" and the second "Title". Each level follows
    // the first live child of that name and does not go back to try a later namesake.
    while (!path.empty() && current) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (SceneObject* child : current->children)
            if (!child->destroyed && child->name == part) {
                next = child;
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // Still being at this object means the path was empty, which counts as not found.
    return const_cast<SceneObject*>(current == this ? nullptr : current);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    // Set before registration, so the engine receives a component that already has its owner.
    ref.owner = this;
    components.push_back(std::move(component));
    engine.RegisterComponent(ref);
}

void SceneObject::Destroy() {
    engine.MarkDestroyed(*this);
}

} // namespace engine
