// Runs every tween, sequence and delayed call of one engine. An EngineSystem: it advances them after the
// components' OnFrame (AfterFrame), by the frame's scaled time, or by real time for tweens marked so, and a
// tween first moves in the update after the one it was made in, so it ends `duration` after it was made.
// Reach it with Tweens(engine) or Tweens(component) once TweenManager::Install(engine) has added it.
//
// Records are pooled: once enough exist, running and making tweens allocates nothing except for callbacks
// that do not fit a std::function's own storage. Callbacks run inside Update and may make, kill or complete
// any tween. Shortcut tweens are tied to the object they move and die silently, without callbacks, when it is
// destroyed; tie other tweens to their owner with TieTo. Lookups by id or target see top-level tweens and
// sequences only; a nested tween belongs to its sequence.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenRandom.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Engine;
class GroupFader;
class Image;
class Transform;

class TweenManager : public EngineSystem {
public:
    TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager() override;

    // Adds a manager to the engine, or returns the one it already has.
    static TweenManager& Install(Engine& engine);
    // The engine's manager, or null.
    static TweenManager* Find(const Engine& engine);

    // A float, glm::vec2, vec3 or vec4 (colours) through a getter and a setter. The getter is read once,
    // when the tween starts. It has no target and is tied to nothing: set both (SetTarget, TieTo) when the
    // setter reaches into an object.
    template <typename T, typename Getter, typename Setter>
    TweenHandle To(Getter getter, Setter setter, T end, float duration);

    TweenHandle Move(Transform& transform, glm::vec3 end, float duration);
    TweenHandle LocalMove(Transform& transform, glm::vec3 end, float duration);
    TweenHandle MoveX(Transform& transform, float end, float duration) {
        return MoveAxis(transform, 0, end, duration, false);
    }
    TweenHandle MoveY(Transform& transform, float end, float duration) {
        return MoveAxis(transform, 1, end, duration, false);
    }
    TweenHandle MoveZ(Transform& transform, float end, float duration) {
        return MoveAxis(transform, 2, end, duration, false);
    }
    TweenHandle LocalMoveX(Transform& transform, float end, float duration) {
        return MoveAxis(transform, 0, end, duration, true);
    }
    TweenHandle LocalMoveY(Transform& transform, float end, float duration) {
        return MoveAxis(transform, 1, end, duration, true);
    }
    TweenHandle LocalMoveZ(Transform& transform, float end, float duration) {
        return MoveAxis(transform, 2, end, duration, true);
    }
    TweenHandle Rotate(Transform& transform, glm::quat end, float duration);
    // Euler angles in degrees (Z, then X, then Y, as everywhere in the engine).
    TweenHandle Rotate(Transform& transform, glm::vec3 endDegrees, float duration,
                       RotateMode mode = RotateMode::Shortest);
    TweenHandle LocalRotate(Transform& transform, glm::quat end, float duration);
    TweenHandle LocalRotate(Transform& transform, glm::vec3 endDegrees, float duration,
                            RotateMode mode = RotateMode::Shortest);
    // Local scale.
    TweenHandle Scale(Transform& transform, glm::vec3 end, float duration);
    TweenHandle Scale(Transform& transform, float end, float duration) {
        return Scale(transform, glm::vec3(end), duration);
    }

    // Punches swing the local value out by `punch`, back and forth, smaller each time, and end where they
    // began. `vibrato`: whole swings a second; `elasticity` 0..1: how far each swing goes back past the
    // start. Linear unless given another ease. Rotation punches are Euler degrees.
    TweenHandle PunchPosition(Transform& transform, glm::vec3 punch, float duration, float vibrato = 10.0f,
                              float elasticity = 1.0f);
    TweenHandle PunchScale(Transform& transform, glm::vec3 punch, float duration, float vibrato = 10.0f,
                           float elasticity = 1.0f);
    TweenHandle PunchRotation(Transform& transform, glm::vec3 punchDegrees, float duration,
                              float vibrato = 10.0f, float elasticity = 1.0f);

    // Shakes jump the local value between random points within `strength` (per axis; 0 keeps an axis still)
    // and end where they began. `vibrato`: points a second; `randomness` 0..180 degrees: how far each new
    // direction may stray from the opposite of the last; `fadeOut` shrinks the points towards the end.
    // The points come from the manager's generator (SetRandomSeed), drawn when the tween is made.
    TweenHandle ShakePosition(Transform& transform, float duration, glm::vec3 strength, float vibrato = 10.0f,
                              float randomness = 90.0f, bool fadeOut = true);
    TweenHandle ShakePosition(Transform& transform, float duration, float strength = 1.0f,
                              float vibrato = 10.0f, float randomness = 90.0f, bool fadeOut = true) {
        return ShakePosition(transform, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
    }
    TweenHandle ShakeRotation(Transform& transform, float duration, glm::vec3 strengthDegrees,
                              float vibrato = 10.0f, float randomness = 90.0f, bool fadeOut = true);
    TweenHandle ShakeScale(Transform& transform, float duration, glm::vec3 strength, float vibrato = 10.0f,
                           float randomness = 90.0f, bool fadeOut = true);

    // Hops to `end` (world or local position) in `jumpCount` parabolic hops rising `jumpPower` above the
    // straight way; the ease shapes the way and the hops alike.
    TweenHandle Jump(Transform& transform, glm::vec3 end, float jumpPower, int jumpCount, float duration);
    TweenHandle LocalJump(Transform& transform, glm::vec3 end, float jumpPower, int jumpCount,
                          float duration);

    TweenHandle Color(Image& image, glm::vec4 end, float duration);
    // The colour's alpha only.
    TweenHandle Fade(Image& image, float endAlpha, float duration);
    TweenHandle FillAmount(Image& image, float end, float duration);
    TweenHandle Fade(GroupFader& fader, float endAlpha, float duration);

    // An empty sequence to build with Append, Join and the like.
    SequenceHandle Sequence();
    // Runs `callback` after `seconds` (of real time with `realTime`); a tween with no value, so delays,
    // loops (the callback runs after the last pass; OnLoop after each), kill and complete work on it.
    TweenHandle DelayedCall(float seconds, std::function<void()> callback, bool realTime = false);

    // Each returns how many tweens it reached. `complete` jumps them to their end first (firing on-complete).
    int Kill(std::int64_t id, bool complete = false);
    int Kill(std::string_view id, bool complete = false);
    int KillTarget(const void* target, bool complete = false);
    int KillAll(bool complete = false);
    int Complete(std::int64_t id, bool withCallbacks = true);
    int Complete(std::string_view id, bool withCallbacks = true);
    int CompleteTarget(const void* target, bool withCallbacks = true);
    int PauseTarget(const void* target);
    int PlayTarget(const void* target);
    // A live tween with this target that has not finished (paused ones count).
    bool IsTweening(const void* target) const;
    bool IsTweeningId(std::int64_t id) const;
    bool IsTweeningId(std::string_view id) const;

    void SetRandomSeed(std::uint64_t seed) { random.Seed(seed); }
    // Live top-level tweens and sequences.
    std::size_t ActiveCount() const;
    // Records made so far, in use or free.
    std::size_t PoolSize() const { return records.size(); }

    // Advances every tween; AfterFrame calls it with the clock's deltas.
    void Update(float scaledDelta, float realDelta);
    void AfterFrame(Engine& engine) override;
    // Drops every tween without running its callbacks: the game is being torn down.
    void Shutdown(Engine& engine) override;

private:
    template <typename> friend class TweenControl;
    friend class TweenHandle;
    friend class SequenceHandle;

    Tween& NewTween(TweenKind kind, TweenProperty property);
    Tween& NewTransformTween(Transform& transform, TweenProperty property, float duration);
    TweenHandle HandleOf(const Tween& tween) { return TweenHandle(this, tween.index, tween.generation); }
    TweenHandle MoveAxis(Transform& transform, int axis, float end, float duration, bool local);
    TweenHandle RotateTo(Transform& transform, glm::vec3 degrees, const glm::quat* rotation, float duration,
                         RotateMode mode, bool local);
    TweenHandle Punch(Transform& transform, TransformChannel channel, glm::vec3 punch, float duration,
                      float vibrato, float elasticity);
    TweenHandle Shake(Transform& transform, TransformChannel channel, float duration, glm::vec3 strength,
                      float vibrato, float randomness, bool fadeOut);
    TweenHandle JumpTo(Transform& transform, glm::vec3 end, float jumpPower, int jumpCount, float duration,
                       bool local);

    // Record-level operations behind the handles.
    Tween* Record(std::uint32_t index, std::uint32_t generation) const;
    void KillTween(Tween& tween, bool fireCallbacks);
    void CompleteTween(Tween& tween, bool withCallbacks);
    void RestartTween(Tween& tween, bool includeDelay);
    bool Nest(Tween& sequence, Tween& child, double time, bool prepend);
    bool NestCallback(Tween& sequence, double time, std::function<void()> callback);
    void AppendInterval(Tween& sequence, double seconds);
    void PrependInterval(Tween& sequence, double seconds);

    template <typename Match> int KillWhere(const Match& match, bool complete);
    template <typename Match> int CompleteWhere(const Match& match, bool withCallbacks);
    template <typename Match> bool AnyLive(const Match& match) const;
    void Release(Tween& tween);
    void Compact();

    std::vector<std::unique_ptr<Tween>> records; // the pool; a record never moves
    std::vector<std::uint32_t> freeSlots;
    std::vector<Tween*>
        active; // top-level tweens in creation order, and records waiting for the next compaction
    std::uint64_t updateCount = 0;
    bool needsCompaction = false;
    TweenRandom random;
};

// The engine's tween manager. Throws std::logic_error naming the fix when none is installed: that is a set-up
// fault, and a hook that hits it is logged with its component.
TweenManager& Tweens(Engine& engine);
TweenManager& Tweens(const Component& component);

namespace tweendetail {

template <typename T> glm::vec4 ToVector(const T& value) {
    if constexpr (std::is_same_v<T, float>)
        return glm::vec4(value, 0.0f, 0.0f, 0.0f);
    else if constexpr (std::is_same_v<T, glm::vec2>)
        return glm::vec4(value, 0.0f, 0.0f);
    else if constexpr (std::is_same_v<T, glm::vec3>)
        return glm::vec4(value, 0.0f);
    else
        return value;
}

template <typename T> T FromVector(const glm::vec4& value) {
    if constexpr (std::is_same_v<T, float>)
        return value.x;
    else if constexpr (std::is_same_v<T, glm::vec2>)
        return glm::vec2(value);
    else if constexpr (std::is_same_v<T, glm::vec3>)
        return glm::vec3(value);
    else
        return value;
}

} // namespace tweendetail

template <typename T, typename Getter, typename Setter>
TweenHandle TweenManager::To(Getter getter, Setter setter, T end, float duration) {
    // Plain numbers tween as float.
    using Value = std::conditional_t<std::is_arithmetic_v<T>, float, T>;
    static_assert(std::is_same_v<Value, float> || std::is_same_v<Value, glm::vec2> ||
                      std::is_same_v<Value, glm::vec3> || std::is_same_v<Value, glm::vec4>,
                  "To() tweens float, glm::vec2, glm::vec3 and glm::vec4 values");
    Tween& tween = NewTween(TweenKind::Value, TweenProperty::Custom);
    tween.dimensions = std::is_same_v<Value, float>       ? 1
                       : std::is_same_v<Value, glm::vec2> ? 2
                       : std::is_same_v<Value, glm::vec3> ? 3
                                                          : 4;
    tween.getter = [get = std::move(getter)]() {
        return tweendetail::ToVector<Value>(static_cast<Value>(get()));
    };
    tween.setter = [set = std::move(setter)](const glm::vec4& v) { set(tweendetail::FromVector<Value>(v)); };
    tween.to = tweendetail::ToVector<Value>(static_cast<Value>(end));
    tween.duration = duration > 0.0f ? duration : 0.0f; // negative and NaN durations are empty
    return HandleOf(tween);
}

} // namespace engine
