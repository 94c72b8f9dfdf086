// The pooled record behind every tween, sequence and delayed call, and its timeline: where a tween stands
// after some time (delay, loops, yoyo), what it writes to its target there, and which callbacks that passes.
// The TweenManager owns the records and reuses them; game code holds TweenHandle and SequenceHandle instead,
// never a Tween pointer, because a record is recycled as soon as its tween dies.
// Callbacks run from Seek and may create, kill or complete any tween, this one included: after every callback
// the timeline checks whether its tween still lives before it goes on.
#pragma once

#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GroupFader;
class Image;
class Transform;
class TweenManager;

enum class LoopType {
    Restart, // each pass starts again from the start values
    Yoyo,    // every second pass plays backwards
};

// How a rotation tween gets from its start to its end.
enum class RotateMode {
    Shortest, // the shortest way between the two orientations
    Angles,   // each Euler angle moves on its own, so turns beyond 360 degrees are possible
    AddLocal, // the angles are added about the object's own axes as it turns
    AddWorld, // the angles are added about the parent's (or world) axes
};

enum class TweenKind : std::uint8_t { Value, Sequence, Call };

enum class TweenProperty : std::uint8_t {
    None,
    Custom,
    Position,
    Rotation,
    Scale,
    Punch,
    Shake,
    Jump,
    ImageColor,
    ImageAlpha,
    ImageFill,
    FaderAlpha,
};

// Which part of a transform a punch or a shake moves.
enum class TransformChannel : std::uint8_t { Position, Rotation, Scale };

class Tween;

struct SequenceItem {
    double time = 0.0;      // start on the sequence's timeline, seconds
    double length = 0.0;    // the nested tween's delay plus all its loops; 0 for a callback
    Tween* tween = nullptr; // null for a callback
    std::function<void()> callback;
    bool fired = false; // the callback ran in the current pass
};

class Tween {
public:
    enum class State : std::uint8_t { Free, Live, Dead };

    Tween(TweenManager& manager, std::uint32_t index) : manager(&manager), index(index) {}
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Back to a blank record, keeping the pool slot and the sequence item storage.
    void Reset();

    bool IsLive() const { return state == State::Live; }
    bool TargetAlive() const { return !link || *link; }
    bool IsInfinite() const { return loops < 0; }
    // Delay plus every loop; an endless tween counts one loop.
    double TotalLength() const;

    // Moves the tween to `time` seconds after it began (its delay included) and writes the state there.
    // Forward moves start the tween, fire its callbacks (when `fire`) and reach its end; backward moves
    // (a sequence rewinding or playing back a yoyo pass) write the earlier state and fire no completion.
    // Returns true when this move reached the end.
    bool Seek(double time, bool fire);
    // Reads the start values now, so From() can show its first value before the tween runs.
    void CaptureStart();
    // Writes the value at the eased weight `w` (0 start, 1 end; outside for overshooting curves).
    void Render(float w);

    // The fields an update reads come first, so a frame touches few cache lines per tween.
    State state = State::Free;
    TweenKind kind = TweenKind::Value;
    TweenProperty property = TweenProperty::None;
    TransformChannel channel = TransformChannel::Position;
    RotateMode rotateMode = RotateMode::Shortest;
    std::int8_t axis = -1; // a single position axis (0 x, 1 y, 2 z), or -1 for all three
    bool local = true;     // local space, else world space
    bool realTime = false;
    bool paused = false;
    bool keepAtEnd = false; // rests at its end instead of dying there
    bool started = false;
    bool captured = false;
    bool atEnd = false;
    bool relative = false;
    bool reversed = false;        // From(): plays from the given value to the value found at the start
    bool durationIsSpeed = false; // `duration` is a speed in units (or degrees) per second until the start
    Ease ease = DEFAULT_EASE;
    LoopType loopType = LoopType::Restart;
    int loops = 1; // -1 endless
    // Timing, seconds.
    float delay = 0.0f;
    float duration = 0.0f;
    float easeParameter = DEFAULT_OVERSHOOT; // overshoot or amplitude
    float easePeriod = 0.0f;
    std::uint32_t seekCount = 0; // tells a running Seek that a callback moved or ended the tween meanwhile
    double elapsed = 0.0;        // since the tween began, its delay included
    Tween* parent = nullptr;     // the sequence that controls this tween
    std::uint64_t createdAt = 0; // the manager's update count at creation; the first advance comes after it

    // What it writes to, alive-checked through `link`.
    Transform* transform = nullptr;
    Image* image = nullptr;
    GroupFader* fader = nullptr;
    std::shared_ptr<const bool> link; // false once the object the tween works on is destroyed

    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
    std::function<void(const glm::vec4&)> setter;
    std::function<void()> onUpdate;
    std::function<void()> onLoop;
    std::function<void()> onComplete;
    std::function<float(float)> customEase;
    glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};

    // Punch, shake and jump.
    glm::vec3 amount{0.0f};   // punch offset or shake strength
    float vibrato = 10.0f;    // oscillations per second
    float elasticity = 1.0f;  // punch: how far it swings back past the start, 0..1
    float randomness = 90.0f; // shake: degrees a new direction may stray from the opposite of the last
    bool fadeOut = true;
    float jumpPower = 0.0f;
    int jumpCount = 1;
    int dimensions = 1; // 1..4: components a custom tween reads and writes
    std::uint64_t shakeSeed = 0;
    int shakeSegment = -1; // the segment the cached shake points belong to
    glm::vec3 shakeFrom{0.0f};
    glm::vec3 shakeTo{0.0f};
    glm::vec3 shakeDirection{0.0f};
    std::uint64_t shakeState = 0;

    std::function<glm::vec4()> getter;
    std::function<void()> onStart;
    std::function<void()> onKill;

    const void* target = nullptr;
    std::int64_t intId = 0;
    std::string stringId;
    bool hasIntId = false;
    bool hasStringId = false;

    // Sequences: items sorted by time, insertion order kept among equal times.
    std::vector<SequenceItem> items;
    double lastTweenTime = 0.0; // where Join puts the next tween

    TweenManager* manager;
    std::uint32_t index;
    std::uint32_t generation = 1;

private:
    struct Place {
        std::int64_t loop = 0; // passes begun before this one
        double position = 0.0; // seconds into the pass, in the pass's own direction
        bool waiting = false;  // still inside the delay
        bool atEnd = false;
    };
    Place Locate(double time) const;
    float Weight(const Place& place) const;
    void Start(bool fire);
    void MoveSequence(const Place& oldPlace, const Place& newPlace, bool forwardInTime, bool fire);
    void MoveTimeline(double from, double to, bool fire);
    void Rewind();
    glm::vec3 PunchOffset(float w) const;
    glm::vec3 ShakeOffset(float w);
    void ShakePoint(int pointIndex, glm::vec3& point);
    void ApplyChannel(const glm::vec3& offset);
    float SpeedDistance() const;
};

} // namespace engine
