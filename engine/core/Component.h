// Base of every behaviour attached to a scene object. The engine calls the hooks on its main loop:
//   OnCreate       once, when the object is first active (after the whole scene or template is built)
//   OnActivate     whenever the component becomes active and enabled; OnDeactivate when it stops being so
//   OnFirstFrame   once, at the start of the first frame the component is active
//   OnPhysicsStep  every fixed physics step (0.02 s of scaled time)
//   OnFrame / OnLateFrame  every frame, before and after tweens
//   OnContactBegin/Stay/End  after a physics step, for colliders on this object
//   OnDestroy      when the object or component is removed at the end of the frame (only if created)
// An exception escaping a hook is logged with the object and component, and the component is disabled.
// The empty bodies of OnPhysicsStep, OnFrame and OnLateFrame tell the engine that the component's class has
// none of its own, and the engine stops calling that hook on it; so an override never calls them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Engine;
class SceneObject;
class Transform;
struct Contact;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    SceneObject& Object() const { return *owner; }
    Transform& GetTransform() const;
    Engine& GetEngine() const;

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed; }
    // Marks the component for removal at the end of the frame.
    void Destroy();
    // Reads true until the component (or its object) is marked destroyed and stays readable after it is
    // freed; lets tweens and delayed calls that point at the component stop safely.
    std::shared_ptr<const bool> AliveFlag() const;

    // The demangled C++ type name, for logs.
    std::string TypeName() const;

    virtual void OnCreate() {}
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void OnFirstFrame() {}
    virtual void OnPhysicsStep() { emptyHooks |= PHYSICS_STEP_HOOK; }
    virtual void OnFrame() { emptyHooks |= FRAME_HOOK; }
    virtual void OnLateFrame() { emptyHooks |= LATE_FRAME_HOOK; }
    virtual void OnDestroy() {}
    virtual void OnContactBegin(const Contact&) {}
    virtual void OnContactStay(const Contact&) {}
    virtual void OnContactEnd(const Contact&) {}

private:
    friend class Engine;
    friend class SceneObject;
    static constexpr std::uint8_t PHYSICS_STEP_HOOK = 1;
    static constexpr std::uint8_t FRAME_HOOK = 2;
    static constexpr std::uint8_t LATE_FRAME_HOOK = 4;
    SceneObject* owner = nullptr;
    std::uint8_t emptyHooks = 0; // the per-step hooks found to be the empty ones above
    bool enabled = true;
    bool created = false;
    bool active = false; // OnActivate ran and OnDeactivate has not
    bool firstFrameDone = false;
    bool firstFramePending = false;
    bool destroyed = false;
    mutable std::shared_ptr<bool> aliveFlag; // made on first request
};

} // namespace engine
