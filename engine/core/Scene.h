// A named set of root objects. The game runs one loaded scene at a time, plus the engine's scene of objects
// marked to survive scene loads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class SceneObject;

class Scene {
public:
    Scene(Engine& engine, std::string name) : engine(engine), name(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    Engine& GetEngine() const { return engine; }
    SceneObject& CreateObject(std::string objectName);
    const std::vector<SceneObject*>& Roots() const { return roots; }
    // First root object with this name, or a '/'-separated path starting at a root.
    SceneObject* Find(std::string_view path) const;

private:
    friend class SceneObject;
    friend class Engine;
    Engine& engine;
    std::string name;
    std::vector<SceneObject*> roots;
};

} // namespace engine
