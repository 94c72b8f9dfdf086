/*
 * Plays the states of an AnimatorController on a scene object and writes the animated values to
 * transforms and materials. Each Update moves the current state's time and sends the events
 * passed, moves a running fade, tries the transitions and then applies the result. Rebind prepares
 * this by mapping the curves of all states to shared slots, each with a rest value that is used
 * when no playing clip drives it. Event handlers run in the middle of an update and may set
 * another controller, so a serial number tells the running code that its indices are no longer
 * valid.
 */
#include "engine/render/Animator.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace engine {

namespace {

// A looping clip walked through very many rounds in one update sends each event at most this often.
constexpr int MAX_ROUNDS_PER_UPDATE = 100;

// The component index in a vector or colour. The default 0 covers the X and red properties, and
// also the uniform scale and material floats, which have no axis of their own.
int Axis(AnimatedProperty p) {
    switch (p) {
    case AnimatedProperty::PositionY:
    case AnimatedProperty::EulerY:
    case AnimatedProperty::ScaleY:
    case AnimatedProperty::MaterialGreen:
        return 1;
    case AnimatedProperty::PositionZ:
    case AnimatedProperty::EulerZ:
    case AnimatedProperty::ScaleZ:
    case AnimatedProperty::MaterialBlue:
        return 2;
    case AnimatedProperty::MaterialAlpha:
        return 3;
    default:
        return 0;
    }
}

} // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> value) {
    controller = std::move(value);
    // Tells an Advance or Update further up the call stack, when this is called from an event
    // handler, that its state and indices belong to the old controller.
    ++serial;
    values.clear();
    // One value per parameter in the same order, so an index from FindParameter or a condition
    // fits both lists. Bools and triggers are kept as 1 or 0.
    if (controller)
        for (const AnimatorController::Parameter& p : controller->parameters)
            values.push_back(p.defaultValue);
    targets.clear();
    slots.clear();
    stateSlots.clear();
    // Binding waits for the next Update, which calls Rebind while this is false.
    bound = false;
    reported.clear();
    ResetState();
}

void Animator::ResetState() {
    // The default index is clamped into the list, so an index of 5 with three states starts state
    // 2. Without a controller or states it is -1, which the other methods read as "nothing
    // playing".
    state = controller && !controller->states.empty()
                ? std::clamp(controller->defaultState, 0, static_cast<int>(controller->states.size()) - 1)
                : -1;
    time = 0.0f;
    fresh = true;
    previousState = -1;
}

int Animator::Parameter(std::string_view name) const {
    const int index = controller ? controller->FindParameter(name) : -1;
    // Each unknown name is logged once per controller, since SetController clears the list.
    // Otherwise a setter called every frame would fill the log.
    if (index < 0 && std::find(reported.begin(), reported.end(), name) == reported.end()) {
        reported.emplace_back(name);
        Log::Warning(fmt::format("Animator on '{}': no parameter '{}'", Object().name, name));
    }
    return index;
}

void Animator::SetFloat(std::string_view parameter, float value) {
    // The type is not checked: bools and triggers go through here as 1 or 0, and an unknown name
    // changes nothing.
    if (const int i = Parameter(parameter); i >= 0) values[static_cast<std::size_t>(i)] = value;
}

float Animator::GetFloat(std::string_view parameter) const {
    const int i = Parameter(parameter);
    return i >= 0 ? values[static_cast<std::size_t>(i)] : 0.0f;
}

void Animator::SetBool(std::string_view parameter, bool value) {
    SetFloat(parameter, value ? 1.0f : 0.0f);
}

bool Animator::GetBool(std::string_view parameter) const {
    return GetFloat(parameter) != 0.0f;
}

void Animator::SetTrigger(std::string_view parameter) {
    SetFloat(parameter, 1.0f);
}

void Animator::ResetTrigger(std::string_view parameter) {
    SetFloat(parameter, 0.0f);
}

// Asks without logging, unlike the getters and setters, so it suits parameters that may be absent.
bool Animator::HasParameter(std::string_view parameter) const {
    return controller && controller->FindParameter(parameter) >= 0;
}

std::string_view Animator::CurrentStateName() const {
    return state >= 0 ? std::string_view(controller->states[static_cast<std::size_t>(state)].name)
                      : std::string_view();
}

// The time is not wrapped, so a looping clip counts on past 1: after 5 seconds of a 2 second clip
// this gives 2.5. Exit times above 1 rely on that.
float Animator::NormalizedTime() const {
    if (state < 0) return 0.0f;
    const auto& clip = controller->states[static_cast<std::size_t>(state)].clip;
    const float length = clip ? clip->Length() : 0.0f;
    // A state with nothing to play has always reached its end.
    return length > 0.0f ? time / length : 1.0f;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    const int index = controller ? controller->FindState(stateName) : -1;
    if (index < 0) {
        Log::Warning(fmt::format("Animator on '{}': no state '{}'", Object().name, stateName));
        return;
    }
    Enter(index, 0.0f);
    const auto& clip = controller->states[static_cast<std::size_t>(index)].clip;
    // Set after Enter, which puts the time back to 0. Events lying exactly on the start time are
    // still sent, because Enter marks the state as fresh.
    time = std::max(normalizedTime, 0.0f) * (clip ? clip->Length() : 0.0f);
}

void Animator::CrossFade(std::string_view stateName, float duration) {
    const int index = controller ? controller->FindState(stateName) : -1;
    if (index < 0) {
        Log::Warning(fmt::format("Animator on '{}': no state '{}'", Object().name, stateName));
        return;
    }
    Enter(index, duration);
}

// With a fade the state being left becomes the previous one and keeps its own time; without one it
// is dropped at once. During a running fade the current state becomes the new source and the older
// source is forgotten. A previous state thus implies fadeDuration above 0, which Apply needs for
// its division.
void Animator::Enter(int next, float fade) {
    if (fade > 0.0f && state >= 0) {
        previousState = state;
        previousTime = time;
        fadeDuration = fade;
        fadeElapsed = 0.0f;
    } else {
        previousState = -1;
    }
    state = next;
    time = 0.0f;
    fresh = true;
}

SceneObject* Animator::Resolve(const std::string& path) const {
    return path.empty() ? &Object() : Object().Find(path);
}

// Gives the value the property has before it is animated. Angles come from the copy that Rebind
// took for the target. If the object, renderer or material is missing, scale and colour default to
// 1, position and material floats to 0.
float Animator::ReadRest(const Target& target, const Slot& slot) const {
    const SceneObject* o = target.object;
    const int axis = Axis(slot.property);
    switch (slot.property) {
    case AnimatedProperty::PositionX:
    case AnimatedProperty::PositionY:
    case AnimatedProperty::PositionZ:
        return o ? o->transform.LocalPosition()[axis] : 0.0f;
    case AnimatedProperty::EulerX:
    case AnimatedProperty::EulerY:
    case AnimatedProperty::EulerZ:
        return target.restEuler[axis];
    case AnimatedProperty::ScaleX:
    case AnimatedProperty::ScaleY:
    case AnimatedProperty::ScaleZ:
    case AnimatedProperty::ScaleUniform:
        return o ? o->transform.LocalScale()[axis] : 1.0f;
    default:
        break;
    }
    const MeshRenderer* r = o ? o->GetComponent<MeshRenderer>() : nullptr;
    const Material* m = r ? r->DrawnMaterial().get() : nullptr;
    if (slot.property == AnimatedProperty::MaterialFloat)
        return m ? m->GetFloat(slot.materialProperty) : 0.0f;
    return m ? m->GetColor(slot.materialProperty)[axis] : 1.0f;
}

// Builds one target per path and one slot per distinct target and property, shared by all states,
// so that two states animating the same property can be blended in a fade. Rest values are read
// from the scene at this moment.
void Animator::Rebind() {
    targets.clear();
    slots.clear();
    stateSlots.clear();
    bound = true;
    if (!controller) return;
    for (const AnimatorController::State& s : controller->states) {
        // A state without a clip gets an empty entry too, so that stateSlots keeps the same
        // indices as the controller's states.
        std::vector<int>& map = stateSlots.emplace_back();
        if (!s.clip) continue;
        for (const ClipCurve& c : s.clip->curves) {
            int target = -1;
            for (std::size_t i = 0; i < targets.size(); ++i)
                if (targets[i].path == c.path) target = static_cast<int>(i);
            if (target < 0) {
                Target& t = targets.emplace_back();
                t.path = c.path;
                t.object = Resolve(c.path);
                if (t.object)
                    t.restEuler = t.object->transform.LocalEulerAngles();
                else
                    Log::Warning(fmt::format("Animator on '{}': clip '{}' animates '{}', which is not there",
                                             Object().name, s.clip->name, c.path));
                target = static_cast<int>(targets.size()) - 1;
            }
            int slot = -1;
            for (std::size_t i = 0; i < slots.size(); ++i)
                if (slots[i].target == target && slots[i].property == c.property &&
                    slots[i].materialProperty == c.materialProperty)
                    slot = static_cast<int>(i);
            if (slot < 0) {
                Slot& added = slots.emplace_back();
                added.target = target;
                added.property = c.property;
                added.materialProperty = c.materialProperty;
                added.rest = ReadRest(targets[static_cast<std::size_t>(target)], added);
                slot = static_cast<int>(slots.size()) - 1;
            }
            // One entry per curve in curve order, repeated slots included; Sample pairs map[i]
            // with curves[i].
            map.push_back(slot);
        }
    }
}

void Animator::OnActivate() {
    if (!keepStateOnDeactivate || state < 0) ResetState();
}

void Animator::OnFrame() {
    const Clock& clock = GetEngine().GetClock();
    Update(unscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime());
}

// Moves the time and sends the events after `from` up to and including the new time, so an event
// on the border of two updates is sent once. inclusiveStart adds the start itself; without it an
// event at time 0 would be missed when a state begins.
void Animator::Advance(int stateIndex, float& stateTime, float step, bool inclusiveStart) {
    // Held here so a handler that drops the controller cannot free the clip being walked.
    const std::shared_ptr<const AnimationClip> clip =
        controller->states[static_cast<std::size_t>(stateIndex)].clip;
    const float from = stateTime;
    stateTime += step * std::max(controller->states[static_cast<std::size_t>(stateIndex)].speed, 0.0f);
    if (!clip || clip->events.empty()) return;
    const float length = clip->Length();
    const std::uint64_t running = serial;
    auto send = [&](const AnimationEvent& e) {
        const std::string callback = e.callback;
        if (eventHandler) eventHandler(callback);
        OnAnimationEvent.Raise(callback);
        // False once a handler has set another controller; the callers then stop sending.
        return serial == running;
    };
    if (!clip->loop || length <= 0.0f) {
        // Both ends are held at the clip's length, so an event at the end is sent once. With
        // length 1, going from 0.9 to 1.1 covers 0.9 to 1 and sends an event at 1; the next update
        // covers 1 to 1 and sends nothing.
        const float a = std::min(from, length), b = std::min(stateTime, length);
        for (const AnimationEvent& e : clip->events) {
            const float at = std::clamp(e.time, 0.0f, length);
            if ((inclusiveStart ? at >= a : at > a) && at <= b && !send(e)) return;
        }
        return;
    }
    // Round k of a looping clip sends an event at k * length + its time.
    const int firstRound = std::max(0, static_cast<int>(std::floor(from / length)));
    // With length 2, going from 3.5 to 6.5 starts at round 1. An event at 0.5 falls on 2.5, 4.5
    // and 6.5, and the last two are sent. Round 4 begins at 8, past the new time, and ends the
    // loop.
    for (int round = firstRound; round < firstRound + MAX_ROUNDS_PER_UPDATE; ++round) {
        const float base = static_cast<float>(round) * length;
        if (base > stateTime) break;
        for (const AnimationEvent& e : clip->events) {
            const float at = base + std::clamp(e.time, 0.0f, length);
            if ((inclusiveStart ? at >= from : at > from) && at <= stateTime && !send(e)) return;
        }
    }
}

void Animator::TryTransitions() {
    const auto& all = controller->transitions;
    const int count = static_cast<int>(controller->states.size());
    // Transitions from any state are tried before those of the current state, and within each
    // group list order decides. The first that holds is taken, so at most one fires per update.
    for (const bool fromAny : {true, false})
        for (const AnimatorController::Transition& t : all) {
            if (fromAny ? t.from != AnimatorController::ANY_STATE : t.from != state) continue;
            if (t.to < 0 || t.to >= count) continue;
            // The flag applies to wildcard transitions only; one that names the same state as
            // source and target works without it.
            if (fromAny && t.to == state && !t.canTransitionToSelf) continue;
            // Without conditions or an exit time a transition would fire every frame; it never does.
            if (!t.hasExitTime && t.conditions.empty()) continue;
            if (t.hasExitTime && NormalizedTime() < t.exitTime) continue;
            bool holds = true;
            for (const AnimatorController::Condition& c : t.conditions) {
                if (c.parameter < 0 || c.parameter >= static_cast<int>(values.size())) {
                    holds = false;
                    break;
                }
                const float v = values[static_cast<std::size_t>(c.parameter)];
                switch (c.mode) {
                case AnimatorController::ConditionMode::If:
                    holds = v != 0.0f;
                    break;
                case AnimatorController::ConditionMode::IfNot:
                    holds = v == 0.0f;
                    break;
                case AnimatorController::ConditionMode::Greater:
                    // Both comparisons are strict, so a value equal to the threshold satisfies
                    // neither greater nor less.
                    holds = v > c.threshold;
                    break;
                case AnimatorController::ConditionMode::Less:
                    holds = v < c.threshold;
                    break;
                }
                if (!holds) break;
            }
            if (!holds) continue;
            // Triggers are used up only by the transition that fires; one that failed on another
            // condition leaves them set for later. The indices passed the range check above.
            for (const AnimatorController::Condition& c : t.conditions)
                if (controller->parameters[static_cast<std::size_t>(c.parameter)].type ==
                    AnimatorController::ParameterType::Trigger)
                    values[static_cast<std::size_t>(c.parameter)] = 0.0f;
            Enter(t.to, t.duration);
            return;
        }
}

void Animator::Update(float dt) {
    if (!controller || controller->states.empty()) return;
    if (!bound) Rebind();
    if (state < 0) ResetState();
    // Time does not run backwards: a negative speed or delta counts as 0 and holds the pose.
    const float step = std::max(dt * speed, 0.0f);
    const std::uint64_t running = serial;
    const bool inclusive = fresh;
    // Cleared before Advance, so that a handler that starts another state can set it again for the
    // next update.
    fresh = false;
    Advance(state, time, step, inclusive);
    // A handler has set another controller, so the state and slot indices used below would no
    // longer fit.
    if (serial != running || !controller) return;
    // The state fading out moves on without Advance, so it sends no events.
    if (previousState >= 0) {
        previousTime +=
            step * std::max(controller->states[static_cast<std::size_t>(previousState)].speed, 0.0f);
        fadeElapsed += step;
        if (fadeElapsed >= fadeDuration) previousState = -1;
    }
    // Runs before Apply, so a new state shows in the same update: at its start when there is no
    // fade, or with weight 0 at the start of one.
    TryTransitions();
    Apply();
}

void Animator::Sample(int stateIndex, float stateTime, bool current) {
    const auto& clip = controller->states[static_cast<std::size_t>(stateIndex)].clip;
    if (!clip) return;
    const float length = clip->Length();
    float t = std::min(stateTime, length);
    // The wrapped time serves only to evaluate the curves; for length 2 a time of 5 samples at 1,
    // and exactly 2 samples at 0.
    if (clip->loop && length > 0.0f) t = std::fmod(stateTime, length);
    const std::vector<int>& map = stateSlots[static_cast<std::size_t>(stateIndex)];
    for (std::size_t i = 0; i < clip->curves.size() && i < map.size(); ++i) {
        Slot& s = slots[static_cast<std::size_t>(map[i])];
        const float v = clip->curves[i].curve.Evaluate(t, s.rest);
        if (current) {
            s.hasCurrent = true;
            s.current = v;
        } else {
            s.hasPrevious = true;
            s.previous = v;
        }
    }
}

void Animator::Apply() {
    for (Slot& s : slots)
        s.hasCurrent = s.hasPrevious = false;
    Sample(state, time, true);
    const bool fading = previousState >= 0;
    if (fading) Sample(previousState, previousTime, false);
    const float weight = fading ? std::clamp(fadeElapsed / fadeDuration, 0.0f, 1.0f) : 1.0f;
    for (Target& t : targets) {
        // Looked up again on each update, so that objects added, removed or replaced since the
        // last one are picked up before anything is written.
        t.object = Resolve(t.path);
        // Angles are gathered here, starting from rest, and set together at the end, so axes
        // without a curve keep their rest angle.
        t.euler = t.restEuler;
        t.eulerWritten = false;
    }
    for (Slot& s : slots) {
        float value = s.rest;
        if (!s.hasCurrent && !s.hasPrevious) {
            // A slot that was driven before but is not now gets its rest value written once and is
            // then left alone, so other code can change the property again.
            if (!s.animated) continue;
            s.animated = false;
        } else {
            const float from = s.hasPrevious ? s.previous : s.rest;
            const float to = s.hasCurrent ? s.current : s.rest;
            // A side without a curve for this slot counts as rest. After 0.05 of a 0.2 fade the
            // weight is 0.25, so going from 1 to 3 gives 1.5.
            value = fading ? from + (to - from) * weight : to;
            s.animated = true;
        }
        Write(s, value);
    }
    for (Target& t : targets)
        if (t.eulerWritten && t.object) t.object->transform.SetLocalEulerAngles(t.euler);
}

void Animator::Write(Slot& slot, float value) {
    Target& target = targets[static_cast<std::size_t>(slot.target)];
    SceneObject* o = target.object;
    if (!o) return;
    const int axis = Axis(slot.property);
    switch (slot.property) {
    case AnimatedProperty::PositionX:
    case AnimatedProperty::PositionY:
    case AnimatedProperty::PositionZ: {
        glm::vec3 position = o->transform.LocalPosition();
        position[axis] = value;
        o->transform.SetLocalPosition(position);
        return;
    }
    case AnimatedProperty::EulerX:
    case AnimatedProperty::EulerY:
    case AnimatedProperty::EulerZ:
        target.euler[axis] = value;
        target.eulerWritten = true;
        return;
    case AnimatedProperty::ScaleX:
    case AnimatedProperty::ScaleY:
    case AnimatedProperty::ScaleZ: {
        // Only one axis is replaced, so the current scale is read first. Slots are written in
        // creation order, and a later uniform scale slot on the same object overwrites all three
        // axes.
        glm::vec3 scale = o->transform.LocalScale();
        scale[axis] = value;
        o->transform.SetLocalScale(scale);
        return;
    }
    case AnimatedProperty::ScaleUniform:
        o->transform.SetLocalScale(glm::vec3(value));
        return;
    default:
        break;
    }
    MeshRenderer* r = o->GetComponent<MeshRenderer>();
    if (!r) return;
    Material& m = r->OwnMaterial();
    if (slot.property == AnimatedProperty::MaterialFloat) {
        m.SetFloat(slot.materialProperty, value);
        return;
    }
    // The other channels keep their present value, so separate slots for red and alpha of one
    // colour add up instead of overwriting each other.
    glm::vec4 color = m.GetColor(slot.materialProperty);
    color[axis] = value;
    m.SetColor(slot.materialProperty, color);
}

} // namespace engine
