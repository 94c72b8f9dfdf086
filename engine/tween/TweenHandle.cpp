/*
 * Turns calls on a tween handle into changes to the pooled record behind it. The record is looked
 * up again by index and generation on each call, so a stale handle gets null and the call has no
 * effect. Timeline settings go through Unstarted, the other setters need just a live tween, and
 * Pause, Play and Kill leave a nested tween to its sequence. Killing, completing and restarting
 * are passed on to the TweenManager. Settings and callbacks live in the record, so copies of a
 * handle act on the same tween.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <fmt/format.h>
#include <string>
#include <utility>

namespace engine {

// A default-made handle has a null manager and ends here with null, which the callers treat like a
// dead tween.
template <typename Self> Tween* TweenControl<Self>::Record() const {
    return manager ? manager->Record(index, generation) : nullptr;
}

template <typename Self> Tween* TweenControl<Self>::Live() const {
    Tween* tween = Record();
    return tween && tween->IsLive() ? tween : nullptr;
}

// A dead tween gives null without a warning; just a live one that is too late to change is logged.
template <typename Self> Tween* TweenControl<Self>::Unstarted(const char* what) const {
    Tween* tween = Live();
    if (!tween) return nullptr;
    // `elapsed` is tested besides `started` because the clock can be above 0 before the start, as
    // after Restart(false) on a waiting tween with a delay.
    if (tween->started || tween->elapsed > 0.0 || tween->parent) {
        Log::Warning(
            fmt::format("Tweens: {} is ignored: the tween has already started or is in a sequence.", what));
        return nullptr;
    }
    return tween;
}

template <typename Self> bool TweenControl<Self>::IsActive() const {
    return Live() != nullptr;
}

template <typename Self> bool TweenControl<Self>::IsPlaying() const {
    const Tween* tween = Live();
    return tween && !tween->paused && !tween->atEnd;
}

template <typename Self> bool TweenControl<Self>::IsPaused() const {
    const Tween* tween = Live();
    return tween && tween->paused;
}

template <typename Self> bool TweenControl<Self>::IsComplete() const {
    const Tween* tween = Live();
    return tween && tween->atEnd;
}

// Reads through Record rather than Live, so a killed tween still reports its time until its slot
// is released.
template <typename Self> float TweenControl<Self>::Elapsed() const {
    const Tween* tween = Record();
    return tween ? static_cast<float>(tween->elapsed) : 0.0f;
}

template <typename Self> float TweenControl<Self>::Duration(bool includeDelayAndLoops) const {
    const Tween* tween = Record();
    if (!tween) return 0.0f;
    return includeDelayAndLoops ? static_cast<float>(tween->TotalLength()) : tween->duration;
}

// A nested tween is left alone, since its sequence still holds it as an item. With `complete`,
// CompleteTween may already have killed the tween; the second kill then returns at once and
// matters for tweens kept at their end.
template <typename Self> void TweenControl<Self>::Kill(bool complete) const {
    Tween* tween = Live();
    if (!tween || tween->parent) return;
    if (complete) manager->CompleteTween(*tween, true);
    manager->KillTween(*tween, true);
}

template <typename Self> void TweenControl<Self>::Complete(bool withCallbacks) const {
    if (Tween* tween = Live()) manager->CompleteTween(*tween, withCallbacks);
}

// Has no effect on a nested tween: the manager's update skips those, and their sequence sets their
// time.
template <typename Self> Self TweenControl<Self>::Pause() const {
    if (Tween* tween = Live(); tween && !tween->parent) tween->paused = true;
    return Me();
}

template <typename Self> Self TweenControl<Self>::Play() const {
    if (Tween* tween = Live(); tween && !tween->parent) tween->paused = false;
    return Me();
}

template <typename Self> Self TweenControl<Self>::Restart(bool includeDelay) const {
    if (Tween* tween = Live()) manager->RestartTween(*tween, includeDelay);
    return Me();
}

template <typename Self> Self TweenControl<Self>::SetDelay(float seconds) const {
    if (Tween* tween = Unstarted("SetDelay")) tween->delay = std::max(0.0f, seconds);
    return Me();
}

template <typename Self> Self TweenControl<Self>::SetLoops(int loops, LoopType type) const {
    if (Tween* tween = Unstarted("SetLoops")) {
        // Any negative count becomes -1 (endless) and 0 becomes one pass, so -5 gives -1, 0 gives
        // 1 and 3 stays 3.
        tween->loops = loops < 0 ? -1 : std::max(1, loops);
        tween->loopType = type;
    }
    return Me();
}

template <typename Self> Self TweenControl<Self>::SetId(std::int64_t id) const {
    if (Tween* tween = Live()) {
        tween->intId = id;
        tween->hasIntId = true;
    }
    return Me();
}

// Copies the characters into the record, so the caller's view need not outlive the call. Integer
// and string ids are separate fields, and a tween can be found by either.
template <typename Self> Self TweenControl<Self>::SetId(std::string_view id) const {
    if (Tween* tween = Live()) {
        tween->stringId.assign(id);
        tween->hasStringId = true;
    }
    return Me();
}

template <typename Self> Self TweenControl<Self>::SetTarget(const void* target) const {
    if (Tween* tween = Live()) tween->target = target;
    return Me();
}

// The record holds one link, so this replaces an earlier tie, including the one a factory method
// set.
template <typename Self> Self TweenControl<Self>::TieTo(const SceneObject& object) const {
    if (Tween* tween = Live()) tween->link = object.AliveFlag();
    return Me();
}

template <typename Self> Self TweenControl<Self>::TieTo(const Component& component) const {
    if (Tween* tween = Live()) tween->link = component.AliveFlag();
    return Me();
}

template <typename Self> Self TweenControl<Self>::SetRealTime(bool realTime) const {
    if (Tween* tween = Live()) tween->realTime = realTime;
    return Me();
}

template <typename Self> Self TweenControl<Self>::SetKeepAtEnd(bool keep) const {
    if (Tween* tween = Live()) tween->keepAtEnd = keep;
    return Me();
}

template <typename Self> Self TweenControl<Self>::OnStart(std::function<void()> callback) const {
    if (Tween* tween = Live()) tween->onStart = std::move(callback);
    return Me();
}

template <typename Self> Self TweenControl<Self>::OnUpdate(std::function<void()> callback) const {
    if (Tween* tween = Live()) tween->onUpdate = std::move(callback);
    return Me();
}

template <typename Self> Self TweenControl<Self>::OnLoop(std::function<void()> callback) const {
    if (Tween* tween = Live()) tween->onLoop = std::move(callback);
    return Me();
}

template <typename Self> Self TweenControl<Self>::OnComplete(std::function<void()> callback) const {
    if (Tween* tween = Live()) tween->onComplete = std::move(callback);
    return Me();
}

template <typename Self> Self TweenControl<Self>::OnKill(std::function<void()> callback) const {
    if (Tween* tween = Live()) tween->onKill = std::move(callback);
    return Me();
}

// The member templates are defined in this .cpp, so these instantiations are what other source
// files link against. A further handle type needs its own line here.
template class TweenControl<TweenHandle>;
template class TweenControl<SequenceHandle>;

TweenHandle TweenHandle::SetEase(Ease ease) const {
    return SetEase(ease, DefaultEaseParameter(ease), 0.0f);
}

TweenHandle TweenHandle::SetEase(Ease ease, float overshootOrAmplitude, float period) const {
    if (Tween* tween = Live()) {
        tween->ease = ease;
        tween->easeParameter = overshootOrAmplitude;
        tween->easePeriod = std::max(0.0f, period);
        // SetEase with a curve leaves `ease` untouched, so an earlier curve has to be cleared here
        // or the record would hold both.
        tween->customEase = nullptr;
    }
    return *this;
}

// An empty function removes the curve and leaves the last named ease in the record.
TweenHandle TweenHandle::SetEase(std::function<float(float)> curve) const {
    if (Tween* tween = Live()) tween->customEase = std::move(curve);
    return *this;
}

TweenHandle TweenHandle::SetRelative(bool relative) const {
    // Once the start value is captured, as From does early, the flag can no longer change how the
    // end value is read.
    if (Tween* tween = Unstarted("SetRelative"); tween && !tween->captured) tween->relative = relative;
    return *this;
}

TweenHandle TweenHandle::From(bool relative) const {
    Tween* tween = Unstarted("From");
    if (!tween || tween->captured) return *this;
    if (tween->kind != TweenKind::Value || tween->property == TweenProperty::Punch ||
        tween->property == TweenProperty::Shake) {
        Log::Warning(
            "Tweens: From is ignored: punches, shakes, sequences and delayed calls have no start value.");
        return *this;
    }
    if (!tween->TargetAlive()) return *this;
    // Either source is enough: SetRelative() followed by From() is still relative.
    tween->relative = tween->relative || relative;
    // The order matters: the start is captured while the target still shows its current value, and
    // only then does Render(0) overwrite that with the first value of the reversed tween.
    tween->CaptureStart();
    tween->reversed = true;
    tween->Render(0.0f);
    return *this;
}

TweenHandle TweenHandle::SetAsSpeed(bool asSpeed) const {
    // Sequences and delayed calls are passed over without a warning, as their duration is plain
    // time with no distance to divide by a speed.
    if (Tween* tween = Unstarted("SetAsSpeed"); tween && tween->kind == TweenKind::Value)
        tween->durationIsSpeed = asSpeed;
    return *this;
}

} // namespace engine
