// A node of a scene: a name, an active flag, a tag and a layer, a transform, components and children.
// Objects are created through a Scene or a parent and removed at the end of the frame after Destroy().
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Engine;
class Scene;

class SceneObject {
public:
    SceneObject(Engine& engine, Scene& scene, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    std::string name;
    std::string tag = "Untagged";
    int layer = 0; // 0..31
    Transform transform;

    Engine& GetEngine() const { return engine; }
    Scene& GetScene() const { return *scene; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool active);

    SceneObject* Parent() const { return parent; }
    const std::vector<SceneObject*>& Children() const { return children; }
    SceneObject& CreateChild(std::string childName);
    // Moves this object under `newParent` (nullptr: a root of its scene). With worldPositionStays the world
    // position, rotation and scale are kept; otherwise the local values are kept.
    void SetParent(SceneObject* newParent, bool worldPositionStays = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsDescendantOf(const SceneObject& ancestor) const;

    // Direct child by name, or a path of names separated by '/'.
    SceneObject* Find(std::string_view path) const;

    template <typename T, typename... Args> T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <typename T> T* GetComponent() const {
        for (const auto& c : components)
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->IsDestroyed()) return typed;
        return nullptr;
    }

    template <typename T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components)
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->IsDestroyed()) out.push_back(typed);
        return out;
    }

    // Depth first, this object included.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (SceneObject* child : children)
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }

    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return;
        for (T* c : GetComponents<T>())
            out.push_back(c);
        for (SceneObject* child : children)
            child->GetComponentsInChildren(out, includeInactive);
    }

    template <typename T> T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent)
            if (T* found = o->GetComponent<T>()) return found;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Marks this object and its subtree for removal at the end of the frame.
    void Destroy();
    bool IsDestroyed() const { return destroyed; }
    // Reads true until the object is marked destroyed and stays readable after it is freed, so whatever keeps
    // a pointer to the object across frames (a tween, a delayed call) can tell whether the pointer is still
    // good.
    std::shared_ptr<const bool> AliveFlag() const;

private:
    friend class Engine;
    friend class Scene;
    void Attach(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy();
    void DetachFromParentList();
    void MoveToScene(Scene& target);

    Engine& engine;
    Scene* scene;
    SceneObject* parent = nullptr;
    std::vector<SceneObject*> children; // owned by the engine; order is sibling order
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool destroyed = false;
    mutable std::shared_ptr<bool> aliveFlag; // made on first request; most objects never need one
};

} // namespace engine
