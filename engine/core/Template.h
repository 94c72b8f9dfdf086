// A recipe for a tree of scene objects. Instantiating builds a fresh copy under the given parent (or as a
// root of the scene) and returns its root; creation hooks run once the whole tree exists.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Scene;
class SceneObject;

class Template {
public:
    using Builder = std::function<void(SceneObject& root)>;

    Template() = default;
    Template(std::string name, Builder builder) : name(std::move(name)), builder(std::move(builder)) {}

    const std::string& Name() const { return name; }
    bool IsValid() const { return static_cast<bool>(builder); }
    SceneObject& Instantiate(Scene& scene, SceneObject* parent = nullptr) const;
    SceneObject& Instantiate(SceneObject& parent) const;
    // Runs the recipe on an object that already exists, so one template can build on another's tree (a
    // model's nodes under an object that also carries the game's components).
    void BuildOn(SceneObject& root) const;

private:
    std::string name;
    Builder builder;
};

} // namespace engine
