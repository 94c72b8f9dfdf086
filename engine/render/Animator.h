// Plays an AnimatorController on its object: the current state's clip advances by the frame's scaled (or
// real) delta times `speed`, its curves are written to the bound properties of the object and the children
// their paths name, its events go to `eventHandler` and OnAnimationEvent (each event once per round of the
// clip, in time order; the events of a state being faded out are not sent), then the transitions are tried.
// During a cross-fade both states are sampled and blended; a property that only one of them animates blends
// with its rest value, read from the object when the animator first ran. A property no playing state
// animates any more goes back to its rest value once.
// Hooks: OnActivate restarts the default state (unless keepStateOnDeactivate); OnFrame updates. Parameters
// keep their values across deactivation. Colour and float properties write to the MeshRenderer's own
// material (MeshRenderer::OwnMaterial), never to a shared one. Peers: AnimationLibrary loads controllers.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/AnimatorController.h"

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller) {
        SetController(std::move(controller));
    }

    float speed = 1.0f; // factor on time; 0 holds the pose
    bool unscaledTime = false;
    bool keepStateOnDeactivate = false;
    // Called with an event's callback name, before OnAnimationEvent is raised.
    std::function<void(const std::string&)> eventHandler;
    Event<const std::string&> OnAnimationEvent;

    // Starts over with the controller's default state and parameter defaults.
    void SetController(std::shared_ptr<const AnimatorController> value);
    const std::shared_ptr<const AnimatorController>& Controller() const { return controller; }

    // Parameters by name; an unknown name is logged once per animator and otherwise ignored.
    void SetFloat(std::string_view parameter, float value);
    float GetFloat(std::string_view parameter) const;
    void SetBool(std::string_view parameter, bool value);
    bool GetBool(std::string_view parameter) const;
    // Set until a transition uses it up or it is reset.
    void SetTrigger(std::string_view parameter);
    void ResetTrigger(std::string_view parameter);
    bool GetTrigger(std::string_view parameter) const { return GetBool(parameter); }
    bool HasParameter(std::string_view parameter) const;

    // Jumps to a state (no fade) at a time in clip lengths; events from that time on are sent.
    void Play(std::string_view state, float normalizedTime = 0.0f);
    // Fades from the current state to another over `duration` seconds.
    void CrossFade(std::string_view state, float duration);

    // -1 before a controller is set.
    int CurrentState() const { return state; }
    std::string_view CurrentStateName() const;
    // Seconds since the current state started, not wrapped by loops.
    float StateTime() const { return time; }
    // Clip lengths played in the current state (1.5: half-way through a looping clip's second round).
    float NormalizedTime() const;
    bool IsInTransition() const { return previousState >= 0; }

    // Advances by `dt` seconds (before `speed`). OnFrame calls it; tests may too.
    void Update(float dt);
    // Reads the rest values of every bound property again, from the objects as they are now.
    void Rebind();

    void OnActivate() override;
    void OnFrame() override;

private:
    struct Target {
        std::string path;
        SceneObject* object = nullptr; // resolved at each update
        glm::vec3 restEuler{0.0f};
        glm::vec3 euler{0.0f};
        bool eulerWritten = false;
    };
    struct Slot {
        int target = 0;
        AnimatedProperty property = AnimatedProperty::PositionX;
        std::string materialProperty;
        float rest = 0.0f;
        bool animated = false; // written in the last update
        bool hasCurrent = false, hasPrevious = false;
        float current = 0.0f, previous = 0.0f;
    };

    void ResetState();
    void Enter(int next, float fade);
    int Parameter(std::string_view name) const;
    void Advance(int stateIndex, float& stateTime, float step, bool inclusiveStart);
    void TryTransitions();
    void Apply();
    void Sample(int stateIndex, float stateTime, bool current);
    void Write(Slot& slot, float value);
    float ReadRest(const Target& target, const Slot& slot) const;
    SceneObject* Resolve(const std::string& path) const;

    std::shared_ptr<const AnimatorController> controller;
    std::uint64_t serial = 0; // bumped by SetController, so an event handler that swaps it stops the update
    std::vector<float> values;
    std::vector<Target> targets;
    std::vector<Slot> slots;
    std::vector<std::vector<int>> stateSlots; // per state: the slot of each curve of its clip
    bool bound = false;
    int state = -1;
    float time = 0.0f;
    bool fresh = true; // the state's first update also sends events at its very start
    int previousState = -1;
    float previousTime = 0.0f;
    float fadeDuration = 0.0f;
    float fadeElapsed = 0.0f;
    mutable std::vector<std::string> reported;
};

} // namespace engine
