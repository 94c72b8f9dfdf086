// A subsystem that the engine drives at fixed points of its frame (input, physics contacts, tweens, UI,
// rendering). Systems are owned by the engine and run in the order they were added.
#pragma once

namespace engine {

class Engine;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Start of the frame, before any component hook: platform events, fingers, keys.
    virtual void BeginFrame(Engine&) {}
    // After the components' physics step: contact detection and delivery.
    virtual void AfterPhysicsStep(Engine&) {}
    // After OnFrame: tweens and delayed calls.
    virtual void AfterFrame(Engine&) {}
    // After OnLateFrame: UI layout and events, then rendering.
    virtual void AfterLateFrame(Engine&) {}
    // After deferred destroys and scene loads; the frame is complete.
    virtual void EndFrame(Engine&) {}
    // The engine is shutting down; components are still alive.
    virtual void Shutdown(Engine&) {}
};

} // namespace engine
