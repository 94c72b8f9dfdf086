#include "engine/core/Engine.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <exception>
#include <fmt/format.h>

namespace engine {

Engine::Engine(bool virtualClock)
    : clock(virtualClock), activeScene(std::make_unique<Scene>(*this, "")),
      persistentScene(std::make_unique<Scene>(*this, "KeptAcrossLoads")) {}

Engine::~Engine() {
    Shutdown();
}

void Engine::Shutdown() {
    if (shutDown) return;
    shutDown = true;
    OnQuit.Raise();
    for (auto& system : systems)
        system->Shutdown(*this);
    for (auto& object : objects)
        MarkDestroyed(*object);
    FlushDestroyed();
    while (!systems.empty())
        systems.pop_back();
}

template <typename F> void Engine::Invoke(Component& component, const char* hook, F&& call) {
    std::string failure;
    try {
        call();
        return;
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "unknown exception";
    }
    Log::Error(fmt::format("{} on '{}' failed in {}: {}", component.TypeName(), component.Object().name, hook,
                           failure));
    component.enabled = false;
    if (component.active) {
        component.active = false;
        // The component gets its chance to let go of what it holds; a second failure is not reported.
        try {
            component.OnDeactivate();
        } catch (...) {
        }
    }
}

template <typename F>
void Engine::ForEachRunning(std::vector<Component*>& list, std::uint8_t hookBit, const char* hook, F&& call) {
    // Components added during the walk are skipped until their first frame; removals only happen at the end
    // of the frame, so the pointers stay valid. The list may grow while a hook runs, so it is read by index.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c) continue;
        if ((c->emptyHooks & hookBit) != 0) {
            list[i] = nullptr;
            runnersNeedCompaction = true;
            continue;
        }
        if (c->active && !c->destroyed && c->firstFrameDone) Invoke(*c, hook, [&] { call(*c); });
    }
}

void Engine::CompactRunners() {
    for (auto* list : {&physicsStepRunners, &frameRunners, &lateFrameRunners})
        std::erase_if(*list, [](Component* c) { return c == nullptr || c->destroyed; });
    runnersNeedCompaction = false;
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    sceneBuilders[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const {
    return sceneBuilders.find(name) != sceneBuilders.end();
}

void Engine::LoadScene(std::string_view name) {
    pendingSceneLoad = std::string(name);
}

bool Engine::LoadSceneNow(std::string_view name) {
    auto it = sceneBuilders.find(name);
    if (it == sceneBuilders.end()) {
        Log::Error(fmt::format("Scene '{}' is not registered; the current scene stays loaded.", name));
        return false;
    }
    DestroyScene(*activeScene);
    activeScene = std::make_unique<Scene>(*this, std::string(name));
    BeginBatch();
    try {
        it->second(*activeScene);
    } catch (const std::exception& e) {
        Log::Error(fmt::format("Building scene '{}' failed: {}", name, e.what()));
    }
    EndBatch();
    OnSceneLoaded.Raise(*activeScene);
    return true;
}

void Engine::DestroyScene(Scene& scene) {
    for (SceneObject* root : scene.roots)
        MarkDestroyed(*root);
    FlushDestroyed();
}

void Engine::KeepAcrossLoads(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent)
        root = root->parent;
    if (&root->GetScene() == persistentScene.get()) return;
    root->DetachFromParentList();
    root->MoveToScene(*persistentScene);
    persistentScene->roots.push_back(root);
}

void Engine::EndBatch() {
    if (batchDepth > 0) --batchDepth;
    if (batchDepth > 0) return;
    while (!pendingCreation.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingCreation);
        for (Component* c : batch)
            UpdateComponentState(*c);
    }
}

SceneObject& Engine::NewObject(Scene& scene, std::string name) {
    objects.push_back(std::make_unique<SceneObject>(*this, scene, std::move(name)));
    return *objects.back();
}

void Engine::RegisterComponent(Component& component) {
    components.push_back(&component);
    physicsStepRunners.push_back(&component);
    frameRunners.push_back(&component);
    lateFrameRunners.push_back(&component);
    for (Tracked& list : tracked)
        if (list.matches(&component)) list.members.push_back(&component);
    UpdateComponentState(component);
}

const std::vector<Component*>& Engine::TrackedList(const std::type_info& type, bool (*matches)(Component*)) {
    for (Tracked& list : tracked)
        if (*list.type == type) return list.members;
    Tracked& list = tracked.emplace_back();
    list.type = &type;
    list.matches = matches;
    for (Component* c : components)
        if (c && matches(c)) list.members.push_back(c);
    return list.members;
}

void Engine::UpdateComponentState(Component& c) {
    if (c.destroyed) return;
    const bool inHierarchy = c.owner->ActiveInHierarchy();
    if (inHierarchy && !c.created) {
        if (batchDepth > 0) {
            if (std::find(pendingCreation.begin(), pendingCreation.end(), &c) == pendingCreation.end())
                pendingCreation.push_back(&c);
            return;
        }
        c.created = true;
        Invoke(c, "OnCreate", [&] { c.OnCreate(); });
    }
    // OnCreate may have changed the object's state; read it again.
    const bool shouldRun = !c.destroyed && c.created && c.enabled && c.owner->ActiveInHierarchy();
    if (shouldRun && !c.active) {
        c.active = true;
        Invoke(c, "OnActivate", [&] { c.OnActivate(); });
        if (c.active && !c.firstFrameDone && !c.firstFramePending) {
            c.firstFramePending = true;
            pendingFirstFrame.push_back(&c);
        }
    } else if (!shouldRun && c.active) {
        c.active = false;
        Invoke(c, "OnDeactivate", [&] { c.OnDeactivate(); });
    }
}

void Engine::ActivationChanged(SceneObject& object) {
    // Snapshots, because a hook may add components or children while we walk. Every call in progress (down
    // the tree, or from a hook that switches another object) has a buffer of its own, kept from call to call,
    // so switching a screen on and off allocates nothing once the buffers have grown.
    if (activationDepth == activationSnapshots.size()) activationSnapshots.emplace_back();
    ActivationSnapshot& snapshot = activationSnapshots[activationDepth];
    struct Leave {
        std::size_t& depth;
        ~Leave() { --depth; }
    } leave{++activationDepth};
    snapshot.components.clear();
    for (auto& c : object.components)
        snapshot.components.push_back(c.get());
    for (Component* c : snapshot.components)
        UpdateComponentState(*c);
    // Children a hook just added are walked too.
    snapshot.children.assign(object.children.begin(), object.children.end());
    for (SceneObject* child : snapshot.children)
        if (!child->destroyed) ActivationChanged(*child);
}

void Engine::ComponentEnabledChanged(Component& component) {
    UpdateComponentState(component);
}

void Engine::MarkDestroyed(SceneObject& object) {
    if (object.destroyed) return;
    object.destroyed = true;
    if (object.aliveFlag) *object.aliveFlag = false;
    for (auto& c : object.components)
        MarkDestroyed(*c);
    for (SceneObject* child : object.children)
        MarkDestroyed(*child);
    hasPendingDestroy = true;
}

void Engine::MarkDestroyed(Component& component) {
    if (component.destroyed) return;
    component.destroyed = true;
    if (component.aliveFlag) *component.aliveFlag = false;
    hasPendingDestroy = true;
}

void Engine::FlushDestroyed() {
    // A hook that flushes again from inside finds its destroys picked up by the loop below.
    if (!hasPendingDestroy || flushing) return;
    flushing = true;
    // OnDestroy hooks may destroy more; repeat until nothing new is marked.
    std::vector<Component*>& notified = flushNotified;
    std::vector<Component*>& dying = flushDying;
    notified.clear();
    while (hasPendingDestroy) {
        hasPendingDestroy = false;
        dying.clear();
        for (Component* c : components)
            if (c && c->destroyed && std::find(notified.begin(), notified.end(), c) == notified.end())
                dying.push_back(c);
        for (Component* c : dying) {
            notified.push_back(c);
            if (c->active) {
                c->active = false;
                Invoke(*c, "OnDeactivate", [&] { c->OnDeactivate(); });
            }
            if (c->created) Invoke(*c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    }
    std::erase_if(components, [](Component* c) { return c == nullptr || c->destroyed; });
    CompactRunners();
    for (Tracked& list : tracked)
        std::erase_if(list.members, [](Component* c) { return c->destroyed; });
    std::erase_if(pendingFirstFrame, [](Component* c) { return c->destroyed; });
    std::erase_if(pendingCreation, [](Component* c) { return c->destroyed; });
    // Components destroyed on their own, on objects that live on. The owners are gathered first: erasing
    // frees every destroyed component of an object at once, and a later one of the same object must not be
    // read after that.
    flushOwners.clear();
    for (Component* c : notified)
        if (!c->owner->destroyed &&
            std::find(flushOwners.begin(), flushOwners.end(), c->owner) == flushOwners.end())
            flushOwners.push_back(c->owner);
    for (SceneObject* owner : flushOwners)
        std::erase_if(owner->components, [](const std::unique_ptr<Component>& p) { return p->destroyed; });
    flushOwners.clear();
    for (auto& object : objects)
        if (object->destroyed && (!object->parent || !object->parent->destroyed))
            object->DetachFromParentList();
    std::erase_if(objects, [](const std::unique_ptr<SceneObject>& o) { return o->destroyed; });
    notified.clear();
    flushing = false;
}

void Engine::RunFirstFrames() {
    // A first-frame hook may activate further components; give them their first frame now too, within reason.
    for (int round = 0; round < 16 && !pendingFirstFrame.empty(); ++round) {
        std::vector<Component*> batch;
        batch.swap(pendingFirstFrame);
        for (Component* c : batch) {
            c->firstFramePending = false;
            if (c->active && !c->destroyed && !c->firstFrameDone) {
                c->firstFrameDone = true;
                Invoke(*c, "OnFirstFrame", [&] { c->OnFirstFrame(); });
            }
        }
    }
}

void Engine::Frame(double realDelta) {
    // The frame, in order:
    //  1. the clock advances; systems read platform events (fingers, keys, quit, suspend)
    //  2. first-frame hooks of components activated since the last frame
    //  3. the physics steps the scaled time owes (0.02 s each, at most 0.1 s per frame), each followed by
    //     contact detection and delivery
    //  4. OnFrame
    //  5. tweens and delayed calls (systems' AfterFrame)
    //  6. OnLateFrame
    //  7. UI layout and events, rendering (systems' AfterLateFrame)
    //  8. deferred destroys, then a requested scene load
    clock.BeginFrame(realDelta);
    for (auto& system : systems)
        system->BeginFrame(*this);
    RunFirstFrames();
    while (clock.NextPhysicsStep()) {
        ForEachRunning(physicsStepRunners, Component::PHYSICS_STEP_HOOK, "OnPhysicsStep",
                       [](Component& c) { c.OnPhysicsStep(); });
        for (auto& system : systems)
            system->AfterPhysicsStep(*this);
    }
    clock.EndPhysicsSteps();
    ForEachRunning(frameRunners, Component::FRAME_HOOK, "OnFrame", [](Component& c) { c.OnFrame(); });
    for (auto& system : systems)
        system->AfterFrame(*this);
    ForEachRunning(lateFrameRunners, Component::LATE_FRAME_HOOK, "OnLateFrame",
                   [](Component& c) { c.OnLateFrame(); });
    for (auto& system : systems)
        system->AfterLateFrame(*this);
    FlushDestroyed();
    if (runnersNeedCompaction) CompactRunners();
    if (!pendingSceneLoad.empty()) {
        const std::string name = std::move(pendingSceneLoad);
        pendingSceneLoad.clear();
        LoadSceneNow(name);
    }
    for (auto& system : systems)
        system->EndFrame(*this);
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count && !quitRequested; ++i)
        Frame();
}

bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Frame();
    }
    return done();
}

} // namespace engine
