/*
 * Makes, advances and retires an engine's tweens. Factory methods take a record from a pool, fill
 * in target and end value and return a handle; AfterFrame then drives Update, which moves
 * top-level tweens through Tween::Seek and leaves nested ones to their sequence. Killing just
 * marks a record dead; Compact later drops it from `active` and frees its slot under a new
 * generation. This split lets callbacks kill or create tweens in the middle of a walk over
 * `active`, so slots must not be released while such a walk runs.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/SpaceMath.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <fmt/format.h>
#include <limits>
#include <stdexcept>

namespace engine {

namespace {

// Names a tween for log messages, preferring the string id when it has both kinds.
std::string Describe(const Tween& tween) {
    if (tween.hasStringId) return fmt::format("tween '{}'", tween.stringId);
    if (tween.hasIntId) return fmt::format("tween {}", tween.intId);
    return "a tween";
}

} // namespace

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

// Can be called repeatedly: a second call returns the manager already in the engine instead of
// adding another.
TweenManager& TweenManager::Install(Engine& engine) {
    if (TweenManager* existing = Find(engine)) return *existing;
    return engine.AddSystem(std::make_unique<TweenManager>());
}

TweenManager* TweenManager::Find(const Engine& engine) {
    return engine.GetSystem<TweenManager>();
}

// Throws when no manager is installed, so callers get a reference they need not test; Find is the
// call for code that can do without one.
TweenManager& Tweens(Engine& engine) {
    if (TweenManager* manager = TweenManager::Find(engine)) return *manager;
    throw std::logic_error(
        "No TweenManager is installed in this engine; call TweenManager::Install(engine) at "
        "start-up");
}

TweenManager& Tweens(const Component& component) {
    return Tweens(component.GetEngine());
}

// Takes the most recently freed slot, or grows the pool by one. Records sit behind unique_ptr, so
// a Tween& stays valid when `records` reallocates, and a record's index is its position in
// `records` for good. Factory methods set just the fields that differ from a fresh or reset
// record.
Tween& TweenManager::NewTween(TweenKind kind, TweenProperty property) {
    Tween* tween = nullptr;
    if (!freeSlots.empty()) {
        tween = records[freeSlots.back()].get();
        freeSlots.pop_back();
    } else {
        records.push_back(std::make_unique<Tween>(*this, static_cast<std::uint32_t>(records.size())));
        tween = records.back().get();
        // Releasing never grows the free list, so compaction allocates nothing.
        freeSlots.reserve(records.capacity());
    }
    tween->state = Tween::State::Live;
    tween->kind = kind;
    tween->property = property;
    // Update skips tweens stamped with its own count, so a tween made inside a callback waits for
    // the next update.
    tween->createdAt = updateCount;
    active.push_back(tween);
    return *tween;
}

// Common setup for transform tweens. The alive flag comes from the owning object, while `target`
// is the Transform's address, so KillTarget and IsTweening must be given the Transform unless
// SetTarget changes it.
Tween& TweenManager::NewTransformTween(Transform& transform, TweenProperty property, float duration) {
    Tween& tween = NewTween(TweenKind::Value, property);
    tween.transform = &transform;
    tween.link = transform.Object().AliveFlag();
    tween.target = &transform;
    tween.duration = std::max(0.0f, duration); // negative and NaN durations are empty
    return tween;
}

TweenHandle TweenManager::Move(Transform& transform, glm::vec3 end, float duration) {
    Tween& tween = NewTransformTween(transform, TweenProperty::Position, duration);
    tween.local = false;
    tween.to = glm::vec4(end, 0.0f);
    return HandleOf(tween);
}

// Sets no space flag and relies on the record's default for `local`, where Move clears it
// explicitly.
TweenHandle TweenManager::LocalMove(Transform& transform, glm::vec3 end, float duration) {
    Tween& tween = NewTransformTween(transform, TweenProperty::Position, duration);
    tween.to = glm::vec4(end, 0.0f);
    return HandleOf(tween);
}

TweenHandle TweenManager::MoveAxis(Transform& transform, int axis, float end, float duration, bool local) {
    Tween& tween = NewTransformTween(transform, TweenProperty::Position, duration);
    tween.local = local;
    tween.axis = static_cast<std::int8_t>(axis);
    // The end value goes into x whichever axis is chosen: moving axis 2 to 5 stores axis = 2 and
    // to.x = 5.
    tween.to.x = end;
    return HandleOf(tween);
}

// Shared by the four rotation methods. When `rotation` is given it wins and `degrees` is ignored.
// Shortest stores a quaternion in `toRotation`; other modes store Euler angles in `to`, because a
// quaternion cannot tell a turn of 370 degrees from one of 10.
TweenHandle TweenManager::RotateTo(Transform& transform, glm::vec3 degrees, const glm::quat* rotation,
                                   float duration, RotateMode mode, bool local) {
    Tween& tween = NewTransformTween(transform, TweenProperty::Rotation, duration);
    tween.local = local;
    tween.rotateMode = mode;
    if (mode == RotateMode::Shortest)
        tween.toRotation = rotation ? glm::normalize(*rotation) : math::Euler(degrees);
    else
        tween.to = glm::vec4(rotation ? math::EulerAngles(*rotation) : degrees, 0.0f);
    return HandleOf(tween);
}

TweenHandle TweenManager::Rotate(Transform& transform, glm::quat end, float duration) {
    return RotateTo(transform, glm::vec3(0.0f), &end, duration, RotateMode::Shortest, false);
}

TweenHandle TweenManager::Rotate(Transform& transform, glm::vec3 endDegrees, float duration,
                                 RotateMode mode) {
    return RotateTo(transform, endDegrees, nullptr, duration, mode, false);
}

TweenHandle TweenManager::LocalRotate(Transform& transform, glm::quat end, float duration) {
    return RotateTo(transform, glm::vec3(0.0f), &end, duration, RotateMode::Shortest, true);
}

TweenHandle TweenManager::LocalRotate(Transform& transform, glm::vec3 endDegrees, float duration,
                                      RotateMode mode) {
    return RotateTo(transform, endDegrees, nullptr, duration, mode, true);
}

TweenHandle TweenManager::Scale(Transform& transform, glm::vec3 end, float duration) {
    Tween& tween = NewTransformTween(transform, TweenProperty::Scale, duration);
    tween.to = glm::vec4(end, 0.0f);
    return HandleOf(tween);
}

// Shared by the three punch methods, which differ in channel alone. There is no end value:
// `amount` is the strength, and the ease is set to linear in place of the record's default.
// Elasticity is held to 0..1 and a negative vibrato becomes 0.
TweenHandle TweenManager::Punch(Transform& transform, TransformChannel channel, glm::vec3 punch,
                                float duration, float vibrato, float elasticity) {
    Tween& tween = NewTransformTween(transform, TweenProperty::Punch, duration);
    tween.channel = channel;
    tween.amount = punch;
    tween.vibrato = std::max(0.0f, vibrato);
    tween.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    tween.ease = Ease::Linear;
    return HandleOf(tween);
}

TweenHandle TweenManager::PunchPosition(Transform& transform, glm::vec3 punch, float duration, float vibrato,
                                        float elasticity) {
    return Punch(transform, TransformChannel::Position, punch, duration, vibrato, elasticity);
}

TweenHandle TweenManager::PunchScale(Transform& transform, glm::vec3 punch, float duration, float vibrato,
                                     float elasticity) {
    return Punch(transform, TransformChannel::Scale, punch, duration, vibrato, elasticity);
}

TweenHandle TweenManager::PunchRotation(Transform& transform, glm::vec3 punchDegrees, float duration,
                                        float vibrato, float elasticity) {
    return Punch(transform, TransformChannel::Rotation, punchDegrees, duration, vibrato, elasticity);
}

TweenHandle TweenManager::Shake(Transform& transform, TransformChannel channel, float duration,
                                glm::vec3 strength, float vibrato, float randomness, bool fadeOut) {
    Tween& tween = NewTransformTween(transform, TweenProperty::Shake, duration);
    tween.channel = channel;
    tween.amount = strength;
    tween.vibrato = std::max(0.0f, vibrato);
    tween.randomness = std::clamp(randomness, 0.0f, 180.0f);
    tween.fadeOut = fadeOut;
    tween.ease = Ease::Linear;
    // One seed is drawn per shake at creation and kept in the record, so shakes started together
    // get different seeds.
    tween.shakeSeed = random.NextU64();
    return HandleOf(tween);
}

TweenHandle TweenManager::ShakePosition(Transform& transform, float duration, glm::vec3 strength,
                                        float vibrato, float randomness, bool fadeOut) {
    return Shake(transform, TransformChannel::Position, duration, strength, vibrato, randomness, fadeOut);
}

TweenHandle TweenManager::ShakeRotation(Transform& transform, float duration, glm::vec3 strengthDegrees,
                                        float vibrato, float randomness, bool fadeOut) {
    return Shake(transform, TransformChannel::Rotation, duration, strengthDegrees, vibrato, randomness,
                 fadeOut);
}

TweenHandle TweenManager::ShakeScale(Transform& transform, float duration, glm::vec3 strength, float vibrato,
                                     float randomness, bool fadeOut) {
    return Shake(transform, TransformChannel::Scale, duration, strength, vibrato, randomness, fadeOut);
}

TweenHandle TweenManager::JumpTo(Transform& transform, glm::vec3 end, float jumpPower, int jumpCount,
                                 float duration, bool local) {
    Tween& tween = NewTransformTween(transform, TweenProperty::Jump, duration);
    tween.local = local;
    tween.to = glm::vec4(end, 0.0f);
    tween.jumpPower = jumpPower;
    // At least one hop, so a count of 0 or below is played as 1.
    tween.jumpCount = std::max(1, jumpCount);
    return HandleOf(tween);
}

TweenHandle TweenManager::Jump(Transform& transform, glm::vec3 end, float jumpPower, int jumpCount,
                               float duration) {
    return JumpTo(transform, end, jumpPower, jumpCount, duration, false);
}

TweenHandle TweenManager::LocalJump(Transform& transform, glm::vec3 end, float jumpPower, int jumpCount,
                                    float duration) {
    return JumpTo(transform, end, jumpPower, jumpCount, duration, true);
}

TweenHandle TweenManager::Color(Image& image, glm::vec4 end, float duration) {
    Tween& tween = NewTween(TweenKind::Value, TweenProperty::ImageColor);
    tween.image = &image;
    tween.link = image.AliveFlag();
    tween.target = &image;
    tween.to = end;
    tween.duration = std::max(0.0f, duration);
    return HandleOf(tween);
}

// Borrows Color's setup of image, link and target, then turns the record into an alpha tween. The
// vec4 passed to Color is a filler that is overwritten below, with the alpha in x alone.
TweenHandle TweenManager::Fade(Image& image, float endAlpha, float duration) {
    TweenHandle handle = Color(image, glm::vec4(endAlpha), duration);
    // The record was made a moment ago and nothing has run since, so the lookup cannot give null.
    Tween& tween = *Record(handle.index, handle.generation);
    tween.property = TweenProperty::ImageAlpha;
    tween.to = glm::vec4(endAlpha, 0.0f, 0.0f, 0.0f);
    return handle;
}

// Built on Color in the same way as Fade, with the fill amount in x.
TweenHandle TweenManager::FillAmount(Image& image, float end, float duration) {
    TweenHandle handle = Color(image, glm::vec4(end), duration);
    Tween& tween = *Record(handle.index, handle.generation);
    tween.property = TweenProperty::ImageFill;
    tween.to = glm::vec4(end, 0.0f, 0.0f, 0.0f);
    return handle;
}

TweenHandle TweenManager::Fade(GroupFader& fader, float endAlpha, float duration) {
    Tween& tween = NewTween(TweenKind::Value, TweenProperty::FaderAlpha);
    tween.fader = &fader;
    tween.link = fader.AliveFlag();
    tween.target = &fader;
    tween.to = glm::vec4(endAlpha, 0.0f, 0.0f, 0.0f);
    tween.duration = std::max(0.0f, duration);
    return HandleOf(tween);
}

// Starts without items; Nest, NestCallback and the interval methods add to its duration later.
SequenceHandle TweenManager::Sequence() {
    Tween& tween = NewTween(TweenKind::Sequence, TweenProperty::None);
    tween.ease = Ease::Linear;
    return SequenceHandle(this, tween.index, tween.generation);
}

// The wait is the tween's duration and the callback its on-complete function. Killing it early
// therefore cancels the call, completing it with callbacks runs the call at once, and a later
// OnComplete on the handle replaces it.
TweenHandle TweenManager::DelayedCall(float seconds, std::function<void()> callback, bool realTime) {
    Tween& tween = NewTween(TweenKind::Call, TweenProperty::None);
    tween.duration = std::max(0.0f, seconds);
    tween.ease = Ease::Linear;
    tween.realTime = realTime;
    tween.onComplete = std::move(callback);
    return HandleOf(tween);
}

// Resolves a handle. A slot that was reused has another generation and gives null, while a dead
// record not yet compacted is still returned, so callers that need a living tween must also test
// IsLive.
Tween* TweenManager::Record(std::uint32_t index, std::uint32_t generation) const {
    if (index >= records.size()) return nullptr;
    Tween* tween = records[index].get();
    return tween->generation == generation && tween->state != Tween::State::Free ? tween : nullptr;
}

// Marks the tween and its nested tweens dead, children's on-kill callbacks first, then its own.
// The record stays in `active` until Compact, so a walk in progress keeps its indices. Killing a
// dead tween does nothing.
void TweenManager::KillTween(Tween& tween, bool fireCallbacks) {
    if (!tween.IsLive()) return;
    // Dead before any callback runs, so a callback that kills it again finds nothing to do.
    tween.state = Tween::State::Dead;
    needsCompaction = true;
    for (SequenceItem& item : tween.items)
        if (item.tween) KillTween(*item.tween, fireCallbacks);
    if (fireCallbacks && tween.onKill) {
        // Moved to a local so the function object stays alive for the whole call and the record
        // cannot run it twice.
        std::function<void()> onKill = std::move(tween.onKill);
        onKill();
    }
}

// Seeks to the end and then kills the tween unless it is kept. An endless tween is first given a
// finite loop count, so that TotalLength has an end to seek to. Nested tweens are refused, as
// their sequence sets their time.
void TweenManager::CompleteTween(Tween& tween, bool withCallbacks) {
    if (!tween.IsLive() || tween.parent) return;
    if (tween.IsInfinite()) {
        // An endless tween finishes the pass it is in.
        std::int64_t passes = 1;
        // With delay 0.5, duration 2 and elapsed 5, floor(4.5 / 2) + 1 gives 3 passes, so the end
        // lies at 0.5 + 3 * 2 = 6.5 seconds. Before the delay is over, or with a zero duration, it
        // is one pass, which also avoids dividing by zero.
        if (tween.started && tween.duration > 0.0f && tween.elapsed > tween.delay)
            passes =
                static_cast<std::int64_t>(std::floor((tween.elapsed - tween.delay) / tween.duration)) + 1;
        tween.loops = static_cast<int>(std::min<std::int64_t>(passes, std::numeric_limits<int>::max()));
    }
    // A tween already resting at its end is not sought again, so its callbacks do not run a second
    // time.
    if (!tween.atEnd) tween.Seek(tween.TotalLength(), withCallbacks);
    // Tested afresh because a callback run by Seek may have killed the tween, restarted it or
    // asked to keep it.
    if (tween.IsLive() && tween.atEnd && !tween.keepAtEnd) KillTween(tween, withCallbacks);
}

// Also unpauses. A started tween is sought back without callbacks; one that has not started just
// has its clock set, so with a delay of 0.5 and `includeDelay` false it stands at 0.5, ready to
// begin.
void TweenManager::RestartTween(Tween& tween, bool includeDelay) {
    if (!tween.IsLive() || tween.parent) return;
    tween.paused = false;
    const double time = includeDelay ? 0.0 : static_cast<double>(tween.delay);
    if (tween.started)
        tween.Seek(time, false);
    else
        tween.elapsed = time;
}

// Puts `child` into `sequence` at `time`, or at the front with `prepend`, moving the rest back.
// Returns false if nothing was added. A refused child is killed without callbacks, except when it
// is the sequence itself or one that contains it.
bool TweenManager::Nest(Tween& sequence, Tween& child, double time, bool prepend) {
    const char* problem = nullptr;
    if (!sequence.IsLive() || sequence.kind != TweenKind::Sequence)
        problem = "the sequence is no longer alive";
    else if (sequence.started || sequence.elapsed > 0.0)
        problem = "the sequence has already started";
    else if (!child.IsLive())
        problem = "the tween is no longer alive";
    else if (child.parent)
        problem = "the tween is already in a sequence";
    else if (child.started || child.elapsed > 0.0)
        problem = "the tween has already started";
    // Walks up from the sequence through its parents. This is acted on before `problem`, because
    // dropping the child here would kill the sequence being built.
    bool contains = false;
    for (const Tween* s = &sequence; s; s = s->parent)
        if (s == &child) contains = true;
    if (contains) {
        Log::Warning("Sequence: a sequence cannot contain itself; nothing is added.");
        return false;
    }
    if (problem) {
        // Playing on its own instead would show a motion nobody asked for.
        Log::Warning(fmt::format("Sequence: {} is not added: {}; it is dropped.", Describe(child), problem));
        KillTween(child, false);
        return false;
    }
    // Loops and speed are settled before the length is read below: an endless child has no finite
    // end, and a speed gives its real duration only when the tween starts.
    if (child.IsInfinite()) {
        Log::Warning(
            fmt::format("Sequence: {} loops forever; inside a sequence it plays once.", Describe(child)));
        child.loops = 1;
    }
    if (child.durationIsSpeed) {
        Log::Warning(
            fmt::format("Sequence: {} is given a speed; inside a sequence its speed is taken as seconds.",
                        Describe(child)));
        child.durationIsSpeed = false;
    }
    // From here Unstarted refuses the child, so SetDelay and SetLoops can no longer change the
    // length stored in the item.
    child.parent = &sequence;
    // The child is still in `active`; the next Compact takes it off the list without releasing it.
    needsCompaction = true;
    SequenceItem item;
    item.length = child.TotalLength();
    item.tween = &child;
    if (prepend) {
        // Prepending a 1 second tween to items at 0 and 2 moves them to 1 and 3, puts the new one
        // at 0 and grows a duration of 3 to 4. An equal shift keeps the items sorted.
        for (SequenceItem& other : sequence.items)
            other.time += item.length;
        sequence.duration += static_cast<float>(item.length);
        time = 0.0;
    }
    item.time = std::max(0.0, time);
    // Keeps items ordered by time; upper_bound places a new item behind those with the same time,
    // so ties stay in the order they were added.
    const auto at = std::upper_bound(sequence.items.begin(), sequence.items.end(), item.time,
                                     [](double t, const SequenceItem& other) { return t < other.time; });
    sequence.items.insert(at, std::move(item));
    // The duration grows only if the child ends later: in a 2 second sequence, a 1 second child at
    // 1.5 gives 2.5, while one at 0.5 changes nothing.
    sequence.duration = std::max(sequence.duration, static_cast<float>(time + child.TotalLength()));
    sequence.lastTweenTime = std::max(0.0, time);
    return true;
}

// Adds an item with a function and no tween. The duration is stretched to the callback's time if
// needed, so that playback gets that far; a negative time counts as 0.
bool TweenManager::NestCallback(Tween& sequence, double time, std::function<void()> callback) {
    if (!sequence.IsLive() || sequence.kind != TweenKind::Sequence || sequence.started ||
        sequence.elapsed > 0.0) {
        Log::Warning("Sequence: a callback is not added: the sequence has already started or is gone.");
        return false;
    }
    SequenceItem item;
    item.time = std::max(0.0, time);
    item.callback = std::move(callback);
    const auto at = std::upper_bound(sequence.items.begin(), sequence.items.end(), item.time,
                                     [](double t, const SequenceItem& other) { return t < other.time; });
    sequence.items.insert(at, std::move(item));
    sequence.duration = std::max(sequence.duration, static_cast<float>(std::max(0.0, time)));
    return true;
}

// Adds no item: a pause at the end is just a longer duration. Negative seconds count as 0.
void TweenManager::AppendInterval(Tween& sequence, double seconds) {
    if (!sequence.IsLive() || sequence.kind != TweenKind::Sequence || sequence.started) return;
    sequence.duration += static_cast<float>(std::max(0.0, seconds));
}

// Shifts the items and `lastTweenTime` alike, so that field still marks the start of the same
// tween.
void TweenManager::PrependInterval(Tween& sequence, double seconds) {
    if (!sequence.IsLive() || sequence.kind != TweenKind::Sequence || sequence.started) return;
    seconds = std::max(0.0, seconds);
    for (SequenceItem& item : sequence.items)
        item.time += seconds;
    sequence.lastTweenTime += seconds;
    sequence.duration += static_cast<float>(seconds);
}

// Kills the top-level tweens that match and returns how many. Tweens whose target is gone are
// killed silently and not counted; nested ones go with their sequence.
template <typename Match> int TweenManager::KillWhere(const Match& match, bool complete) {
    int count = 0;
    // Callbacks may add tweens; those are not part of this call.
    const std::size_t size = active.size();
    for (std::size_t i = 0; i < size; ++i) {
        // Indexed rather than iterated, because a callback that makes a tween can reallocate
        // `active`.
        Tween& tween = *active[i];
        if (!tween.IsLive() || tween.parent || !match(tween)) continue;
        if (!tween.TargetAlive()) {
            KillTween(tween, false);
            continue;
        }
        if (complete) CompleteTween(tween, true);
        // Needed even after CompleteTween, which leaves tweens kept at their end alive.
        KillTween(tween, true);
        ++count;
    }
    return count;
}

// Works like KillWhere, but skips tweens already at their end and lets kept ones live on.
template <typename Match> int TweenManager::CompleteWhere(const Match& match, bool withCallbacks) {
    int count = 0;
    const std::size_t size = active.size();
    for (std::size_t i = 0; i < size; ++i) {
        Tween& tween = *active[i];
        if (!tween.IsLive() || tween.parent || tween.atEnd || !match(tween)) continue;
        if (!tween.TargetAlive()) {
            KillTween(tween, false);
            continue;
        }
        CompleteTween(tween, withCallbacks);
        ++count;
    }
    return count;
}

// A tween kept at its end does not count here, although its handle still reports IsActive. Being
// const, it passes over tweens with a dead target and leaves their removal to Update.
template <typename Match> bool TweenManager::AnyLive(const Match& match) const {
    for (const Tween* tween : active)
        if (tween->IsLive() && !tween->parent && !tween->atEnd && tween->TargetAlive() && match(*tween))
            return true;
    return false;
}

int TweenManager::Kill(std::int64_t id, bool complete) {
    return KillWhere([id](const Tween& t) { return t.hasIntId && t.intId == id; }, complete);
}

int TweenManager::Kill(std::string_view id, bool complete) {
    return KillWhere([id](const Tween& t) { return t.hasStringId && t.stringId == id; }, complete);
}

// Null returns early, so it cannot match the tweens that have no target.
int TweenManager::KillTarget(const void* target, bool complete) {
    if (!target) return 0;
    return KillWhere([target](const Tween& t) { return t.target == target; }, complete);
}

int TweenManager::KillAll(bool complete) {
    return KillWhere([](const Tween&) { return true; }, complete);
}

int TweenManager::Complete(std::int64_t id, bool withCallbacks) {
    return CompleteWhere([id](const Tween& t) { return t.hasIntId && t.intId == id; }, withCallbacks);
}

int TweenManager::Complete(std::string_view id, bool withCallbacks) {
    return CompleteWhere([id](const Tween& t) { return t.hasStringId && t.stringId == id; }, withCallbacks);
}

int TweenManager::CompleteTarget(const void* target, bool withCallbacks) {
    if (!target) return 0;
    return CompleteWhere([target](const Tween& t) { return t.target == target; }, withCallbacks);
}

// Counts only tweens whose state changes, so a second call in a row returns 0.
int TweenManager::PauseTarget(const void* target) {
    int count = 0;
    for (Tween* tween : active)
        if (target && tween->IsLive() && !tween->parent && tween->target == target && !tween->paused) {
            tween->paused = true;
            ++count;
        }
    return count;
}

int TweenManager::PlayTarget(const void* target) {
    int count = 0;
    for (Tween* tween : active)
        if (target && tween->IsLive() && !tween->parent && tween->target == target && tween->paused) {
            tween->paused = false;
            ++count;
        }
    return count;
}

bool TweenManager::IsTweening(const void* target) const {
    return target && AnyLive([target](const Tween& t) { return t.target == target; });
}

bool TweenManager::IsTweeningId(std::int64_t id) const {
    return AnyLive([id](const Tween& t) { return t.hasIntId && t.intId == id; });
}

bool TweenManager::IsTweeningId(std::string_view id) const {
    return AnyLive([id](const Tween& t) { return t.hasStringId && t.stringId == id; });
}

// Includes paused tweens and those kept at their end, but not dead ones still waiting for Compact.
std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(active.begin(), active.end(),
                                                  [](const Tween* t) { return t->IsLive() && !t->parent; }));
}

// Advances the top-level tweens one step in creation order, kills those that finish and compacts
// last, when no index into `active` is in use any more.
void TweenManager::Update(float scaledDelta, float realDelta) {
    ++updateCount;
    // Tweens made by callbacks during this walk join the list behind `size` and first move next update.
    const std::size_t size = active.size();
    for (std::size_t i = 0; i < size; ++i) {
        Tween& tween = *active[i];
        if (!tween.IsLive() || tween.parent || tween.paused || tween.createdAt == updateCount) continue;
        if (tween.atEnd && tween.keepAtEnd) continue;
        // Tested before Seek, which would otherwise write to a target that no longer exists.
        if (!tween.TargetAlive()) {
            KillTween(tween, false);
            continue;
        }
        const float delta = tween.realTime ? realDelta : scaledDelta;
        // Written as a negated comparison so that NaN is skipped along with zero and negative
        // steps. At time scale 0 only real-time tweens move.
        if (!(delta > 0.0f)) continue;
        // A throwing callback costs just its own tween; the walk goes on with the rest. If the
        // on-kill callback was the one that threw, the tween is already dead and the kill in the
        // handler does nothing.
        try {
            const bool reachedEnd = tween.Seek(tween.elapsed + static_cast<double>(delta), true);
            if (reachedEnd && tween.IsLive() && tween.atEnd && !tween.keepAtEnd) KillTween(tween, true);
        } catch (const std::exception& e) {
            Log::Error(fmt::format("Tweens: a callback of {} failed: {}; the tween is killed.",
                                   Describe(tween), e.what()));
            KillTween(tween, false);
        } catch (...) {
            Log::Error(fmt::format("Tweens: a callback of {} failed; the tween is killed.", Describe(tween)));
            KillTween(tween, false);
        }
    }
    Compact();
}

// Hands over both time steps, as each tween picks scaled or real time by its own flag.
void TweenManager::AfterFrame(Engine& engine) {
    const Clock& clock = engine.GetClock();
    Update(clock.DeltaTime(), clock.UnscaledDeltaTime());
}

// Kills without callbacks, so no user code runs during shutdown and the list cannot grow under the
// loop.
void TweenManager::Shutdown(Engine&) {
    for (Tween* tween : active)
        KillTween(*tween, false);
    Compact();
}

// Nested tweens are released first, while the item list that leads to them is still there. Reset
// must leave `index` and `generation` intact, as both are used after it.
void TweenManager::Release(Tween& tween) {
    for (SequenceItem& item : tween.items)
        if (item.tween) Release(*item.tween);
    tween.Reset();
    // The new generation is what makes old handles stale. A counter that wraps to 0 goes on to 1,
    // because 0 is what a default-made handle carries.
    if (++tween.generation == 0) tween.generation = 1;
    freeSlots.push_back(tween.index);
}

// Call it only when no loop is walking `active`, since it removes entries and frees slots for
// reuse. The flag makes it cheap in updates where nothing died or was nested.
void TweenManager::Compact() {
    if (!needsCompaction) return;
    needsCompaction = false;
    std::erase_if(active, [this](Tween* tween) {
        // Nested tweens leave the list: their sequence runs them and releases them with itself. A record seen
        // free here was just released with its sequence.
        if (tween->parent || tween->state == Tween::State::Free) return true;
        if (tween->state != Tween::State::Dead) return false;
        Release(*tween);
        return true;
    });
}

} // namespace engine
