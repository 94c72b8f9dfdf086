// Owns the scenes, their objects and components, the clock and the subsystems, and runs the frame loop.
// Single-threaded: every hook runs on the thread that calls Frame().
#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

class Engine {
public:
    using SceneBuilder = std::function<void(Scene&)>;

    explicit Engine(bool virtualClock = false);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    Clock& GetClock() { return clock; }
    const Clock& GetClock() const { return clock; }
    Layers& GetLayers() { return layers; }

    // Systems run in the order added; the engine owns them.
    template <typename T> T& AddSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        systems.push_back(std::move(system));
        return ref;
    }
    template <typename T> T* GetSystem() const {
        for (const auto& s : systems)
            if (auto* typed = dynamic_cast<T*>(s.get())) return typed;
        return nullptr;
    }

    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Replaces the loaded scene at the end of the current frame.
    void LoadScene(std::string_view name);
    // Replaces the loaded scene now (start-up and tests; never from inside a hook).
    bool LoadSceneNow(std::string_view name);
    Scene& ActiveScene() { return *activeScene; }
    // Objects marked to survive scene loads live here.
    Scene& PersistentScene() { return *persistentScene; }
    void KeepAcrossLoads(SceneObject& object);
    Event<Scene&> OnSceneLoaded;

    // Component creation is held back while a batch is open, so a scene or template is complete before the
    // first OnCreate runs; creation then happens in the order the components were added.
    void BeginBatch() { ++batchDepth; }
    void EndBatch();

    // One frame: see Frame() in Engine.cpp for the order of steps. `realDelta` is ignored by a virtual clock.
    void Frame(double realDelta = Clock::VIRTUAL_FRAME);
    void RunFrames(int count);
    // Steps frames until `done` returns true or `maxFrames` have run; returns whether it became true.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);

    void Quit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }
    // Raised once before the objects are torn down (the application is quitting).
    Event<> OnQuit;
    // Tears everything down; also done by the destructor.
    void Shutdown();

    // Every live component of type T in all loaded scenes, in creation order.
    template <typename T> std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : components)
            if (c && !c->destroyed && (includeInactive || c->Object().ActiveInHierarchy()))
                if (auto* typed = dynamic_cast<T*>(c)) out.push_back(typed);
        return out;
    }
    // The same list written into `out` (cleared first), whose storage is kept from call to call: no
    // allocation once it has grown to the count.
    template <typename T> void FindAllInto(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        for (Component* c : components)
            if (c && !c->destroyed && (includeInactive || c->Object().ActiveInHierarchy()))
                if (auto* typed = dynamic_cast<T*>(c)) out.push_back(typed);
    }
    // FindAllInto for a type whose components the engine keeps a list of from the first call on, so a
    // system that visits them every frame (the renderer) walks only them, not every component of the
    // scenes. Same components, same order.
    template <typename T> void FindTrackedInto(std::vector<T*>& out, bool includeInactive = false) {
        const std::vector<Component*>& members =
            TrackedList(typeid(T), [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
        out.clear();
        for (Component* c : members)
            if (!c->destroyed && (includeInactive || c->Object().ActiveInHierarchy()))
                out.push_back(static_cast<T*>(c));
    }
    template <typename T> T* FindFirst(bool includeInactive = false) const {
        for (Component* c : components)
            if (c && !c->destroyed && (includeInactive || c->Object().ActiveInHierarchy()))
                if (auto* typed = dynamic_cast<T*>(c)) return typed;
        return nullptr;
    }

    std::size_t ObjectCount() const { return objects.size(); }
    std::size_t ComponentCount() const { return components.size(); }

private:
    friend class Component;
    friend class SceneObject;
    friend class Scene;

    SceneObject& NewObject(Scene& scene, std::string name);
    void RegisterComponent(Component& component);
    void ActivationChanged(SceneObject& object);
    void ComponentEnabledChanged(Component& component);
    void UpdateComponentState(Component& component);
    void MarkDestroyed(SceneObject& object);
    void MarkDestroyed(Component& component);
    void FlushDestroyed();
    const std::vector<Component*>& TrackedList(const std::type_info& type, bool (*matches)(Component*));
    void DestroyScene(Scene& scene);
    void RunFirstFrames();
    template <typename F> void Invoke(Component& component, const char* hook, F&& call);
    template <typename F>
    void ForEachRunning(std::vector<Component*>& list, std::uint8_t hookBit, const char* hook, F&& call);
    void CompactRunners();

    Clock clock;
    Layers layers;
    std::vector<std::unique_ptr<EngineSystem>> systems;
    std::map<std::string, SceneBuilder, std::less<>> sceneBuilders;
    std::unique_ptr<Scene> activeScene;
    std::unique_ptr<Scene> persistentScene;
    std::vector<std::unique_ptr<SceneObject>> objects;
    std::vector<Component*> components; // creation order; null slots are compacted at the end of the frame
    // The components whose OnPhysicsStep, OnFrame and OnLateFrame may do something, in creation order: each
    // leaves its list (its slot nulled, compacted at the end of the frame) once its hook is found empty.
    std::vector<Component*> physicsStepRunners;
    std::vector<Component*> frameRunners;
    std::vector<Component*> lateFrameRunners;
    bool runnersNeedCompaction = false;
    std::vector<Component*> pendingCreation;
    std::vector<Component*> pendingFirstFrame;
    // The lists FindTrackedInto reads: every registered component of the type, in creation order.
    struct Tracked {
        const std::type_info* type = nullptr;
        bool (*matches)(Component*) = nullptr;
        std::vector<Component*> members;
    };
    std::vector<Tracked> tracked;
    // FlushDestroyed's working lists, kept so that a frame that destroys something allocates nothing.
    std::vector<Component*> flushNotified;
    std::vector<Component*> flushDying;
    std::vector<SceneObject*> flushOwners;
    bool flushing = false;
    // ActivationChanged's snapshots, one per call in progress; a deque so that a deeper call adding one never
    // moves the snapshot a shallower call is walking.
    struct ActivationSnapshot {
        std::vector<Component*> components;
        std::vector<SceneObject*> children;
    };
    std::deque<ActivationSnapshot> activationSnapshots;
    std::size_t activationDepth = 0;
    std::string pendingSceneLoad;
    bool hasPendingDestroy = false;
    int batchDepth = 0;
    bool quitRequested = false;
    bool shutDown = false;
};

} // namespace engine
