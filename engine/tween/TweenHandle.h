// A safe reference to a tween: a pool slot and the generation it had when the tween was made. Once the tween
// dies its slot may carry another tween, but the generation no longer matches, so a stored handle then just
// reports IsActive() false and ignores every call. Copy and store them freely; a handle must not outlive the
// engine that owns its TweenManager.
// Setters change the tween, not the handle, and return a copy of the handle, so they chain:
//   TweenHandle h = tweens.Scale(t, 1.0f, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete([] {});
// Settings that shape the timeline (delay, loops, duration, relative, from, speed) apply before the tween
// starts and before it goes into a sequence; later they are ignored with a warning.
#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {

class Component;
class SceneObject;
class SequenceHandle;
class TweenManager;

template <typename Self> class TweenControl {
public:
    TweenControl() = default;

    // Not yet killed: waiting for its delay, playing, paused, or finished but kept (SetKeepAtEnd).
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    bool IsPlaying() const;
    bool IsPaused() const;
    // Reached its end (only visible on tweens kept with SetKeepAtEnd).
    bool IsComplete() const;
    // Seconds since it began, its delay included.
    float Elapsed() const;
    // One pass, or every pass and the delay; an endless tween counts one pass.
    float Duration(bool includeDelayAndLoops = false) const;

    // Stops the tween where it is (with `complete`, at its end first). Its on-kill callback runs.
    void Kill(bool complete = false) const;
    // Jumps to the end (the end of the current pass for an endless tween), then kills it unless it is kept.
    void Complete(bool withCallbacks = true) const;
    Self Pause() const;
    Self Play() const;
    // Back to the start values and plays again, with or without the delay.
    Self Restart(bool includeDelay = true) const;

    Self SetDelay(float seconds) const;
    // `loops` passes; -1 plays forever.
    Self SetLoops(int loops, LoopType type = LoopType::Restart) const;
    Self SetId(std::int64_t id) const;
    Self SetId(std::string_view id) const;
    // What KillTarget, CompleteTarget and IsTweening find it by.
    Self SetTarget(const void* target) const;
    // Ties the tween's life to an object or component: when that is destroyed the tween dies silently,
    // running none of its callbacks. Every shortcut tween is already tied to the object it moves.
    Self TieTo(const SceneObject& object) const;
    Self TieTo(const Component& component) const;
    // Runs on real time, so it goes on while the game's time scale is 0.
    Self SetRealTime(bool realTime = true) const;
    // Keeps the tween alive once it ends, resting there, so it can be restarted; kill it when done.
    Self SetKeepAtEnd(bool keep = true) const;

    Self OnStart(std::function<void()> callback) const;
    Self OnUpdate(std::function<void()> callback) const;
    // At the end of every pass.
    Self OnLoop(std::function<void()> callback) const;
    Self OnComplete(std::function<void()> callback) const;
    // Whenever the tween dies: killed, or after completing.
    Self OnKill(std::function<void()> callback) const;

    bool operator==(const TweenControl& other) const = default;

protected:
    friend class TweenManager;
    TweenControl(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
        : manager(manager), index(index), generation(generation) {}
    // The record if it is still this tween's, alive or dead-but-not-recycled.
    Tween* Record() const;
    // The record if the tween is alive.
    Tween* Live() const;
    // The live record if the tween has not started and is not nested yet; warns naming `what` otherwise.
    Tween* Unstarted(const char* what) const;
    Self Me() const { return static_cast<const Self&>(*this); }

    TweenManager* manager = nullptr;
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
};

class TweenHandle : public TweenControl<TweenHandle> {
public:
    TweenHandle() = default;

    TweenHandle SetEase(Ease ease) const;
    // `overshootOrAmplitude`: the back curves' overshoot or the elastic curves' amplitude; `period` in
    // seconds (elastic only; 0 for the usual).
    TweenHandle SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f) const;
    // A curve of our own: progress 0..1 to share of the change (should map 0 to 0 and 1 to 1).
    TweenHandle SetEase(std::function<float(float)> curve) const;
    // The end value is an offset from the value found at the start.
    TweenHandle SetRelative(bool relative = true) const;
    // Plays from the given end value (an offset from the current one with `relative` or SetRelative) to the
    // current value, and shows the first value at once.
    TweenHandle From(bool relative = false) const;
    // The duration given at creation is a speed (units, or degrees, a second); the duration follows from the
    // distance when the tween starts.
    TweenHandle SetAsSpeed(bool asSpeed = true) const;

private:
    friend class TweenManager;
    friend class SequenceHandle;
    template <typename> friend class TweenControl;
    TweenHandle(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
        : TweenControl(manager, index, generation) {}
};

} // namespace engine
