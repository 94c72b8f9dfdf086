#include "engine/tween/Tween.h"

#include "engine/core/Transform.h"
#include "engine/math/SpaceMath.h"
#include "engine/tween/TweenRandom.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace engine {

namespace {

// A pass boundary this close counts as reached, so sums of float frame times land on the frame the
// durations add up to.
constexpr double END_TOLERANCE = 1e-6;
// An endless sequence that falls many passes behind in one step (a stalled frame, a tiny duration) skips the
// passes in between instead of replaying each.
constexpr std::int64_t MAX_REPLAYED_PASSES = 8;
// OnLoop fires at most this often per step.
constexpr std::int64_t MAX_LOOP_CALLBACKS_PER_STEP = 64;

float Mix(float a, float b, float w) {
    return a + (b - a) * w;
}
glm::vec3 Mix(const glm::vec3& a, const glm::vec3& b, float w) {
    return {Mix(a.x, b.x, w), Mix(a.y, b.y, w), Mix(a.z, b.z, w)};
}
// Spelled out per component: the vector operators compile to a store-and-reload through the stack here.
glm::vec4 Mix(const glm::vec4& a, const glm::vec4& b, float w) {
    return {Mix(a.x, b.x, w), Mix(a.y, b.y, w), Mix(a.z, b.z, w), Mix(a.w, b.w, w)};
}

// Runs a callback stored in a tween. The callable is moved out while it runs, so a callback that replaces
// its own slot (through its handle) does not destroy the closure it is running in; moving never allocates.
void Invoke(std::function<void()>& slot) {
    std::function<void()> running = std::move(slot);
    struct Restore {
        std::function<void()>& slot;
        std::function<void()>& running;
        ~Restore() {
            if (!slot) slot = std::move(running);
        }
    } restore{slot, running};
    running();
}

// A unit direction for the next shake point: roughly opposite the last one, turned by up to `randomness`
// degrees, and only along the axes the strength moves.
glm::vec3 NextShakeDirection(TweenRandom& random, const glm::vec3& previous, const glm::vec3& mask,
                             float randomness) {
    auto randomUnit = [&] {
        for (int attempt = 0; attempt < 16; ++attempt) {
            const glm::vec3 v =
                glm::vec3(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)) *
                mask;
            const float lengthSquared = glm::dot(v, v);
            if (lengthSquared > 1e-4f && lengthSquared <= 1.0f) return v / std::sqrt(lengthSquared);
        }
        for (int i = 0; i < 3; ++i)
            if (mask[i] != 0.0f) {
                glm::vec3 axis(0.0f);
                axis[i] = 1.0f;
                return axis;
            }
        return glm::vec3(0.0f);
    };
    if (glm::dot(previous, previous) < 0.5f) return randomUnit();
    const glm::vec3 r = randomUnit();
    glm::vec3 side = r - glm::dot(r, previous) * previous;
    const float sideLength = glm::length(side);
    // Along a single axis there is no side to turn to: the shake just flips.
    if (sideLength < 1e-3f) return -previous;
    side /= sideLength;
    const float angle = random.Range(-randomness, randomness) * math::DEG_TO_RAD;
    return -previous * std::cos(angle) + side * std::sin(angle);
}

} // namespace

void Tween::Reset() {
    state = State::Free;
    kind = TweenKind::Value;
    property = TweenProperty::None;
    channel = TransformChannel::Position;
    rotateMode = RotateMode::Shortest;
    axis = -1;
    local = true;
    dimensions = 1;
    parent = nullptr;
    createdAt = 0;
    transform = nullptr;
    image = nullptr;
    fader = nullptr;
    link.reset();
    target = nullptr;
    intId = 0;
    stringId.clear();
    hasIntId = false;
    hasStringId = false;
    delay = 0.0f;
    duration = 0.0f;
    loops = 1;
    loopType = LoopType::Restart;
    elapsed = 0.0;
    seekCount = 0;
    realTime = false;
    paused = false;
    keepAtEnd = false;
    started = false;
    captured = false;
    atEnd = false;
    relative = false;
    reversed = false;
    durationIsSpeed = false;
    ease = DEFAULT_EASE;
    easeParameter = DEFAULT_OVERSHOOT;
    easePeriod = 0.0f;
    customEase = nullptr;
    from = to = glm::vec4(0.0f);
    fromRotation = toRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    amount = glm::vec3(0.0f);
    vibrato = 10.0f;
    elasticity = 1.0f;
    randomness = 90.0f;
    fadeOut = true;
    jumpPower = 0.0f;
    jumpCount = 1;
    shakeSeed = 0;
    shakeSegment = -1;
    shakeFrom = shakeTo = shakeDirection = glm::vec3(0.0f);
    shakeState = 0;
    getter = nullptr;
    setter = nullptr;
    onStart = nullptr;
    onUpdate = nullptr;
    onLoop = nullptr;
    onComplete = nullptr;
    onKill = nullptr;
    items.clear();
    lastTweenTime = 0.0;
}

double Tween::TotalLength() const {
    const double pass = std::max(0.0f, duration);
    return static_cast<double>(delay) + pass * static_cast<double>(loops < 0 ? 1 : std::max(1, loops));
}

Tween::Place Tween::Locate(double time) const {
    Place place;
    if (time < delay) {
        place.waiting = true;
        return place;
    }
    const double pass = std::max(0.0f, duration);
    const double active = time - delay;
    const int passes = loops < 0 ? -1 : std::max(1, loops);
    double raw = 0.0;
    if (pass <= 0.0) {
        // An empty pass ends where it begins; an endless one just sits there.
        if (passes > 0) {
            place.loop = passes - 1;
            place.atEnd = true;
        }
        return place;
    }
    if (passes > 0 && active >= pass * passes - END_TOLERANCE) {
        place.loop = passes - 1;
        raw = pass;
        place.atEnd = true;
    } else {
        const double whole = std::floor(active / pass);
        place.loop = whole >= static_cast<double>(std::numeric_limits<std::int64_t>::max() / 2)
                         ? std::numeric_limits<std::int64_t>::max() / 2
                         : static_cast<std::int64_t>(whole);
        raw = std::clamp(active - whole * pass, 0.0, pass);
    }
    place.position = (loopType == LoopType::Yoyo && place.loop % 2 == 1) ? pass - raw : raw;
    return place;
}

float Tween::Weight(const Place& place) const {
    float t = 0.0f;
    if (place.waiting)
        t = 0.0f;
    else if (duration <= 0.0f)
        t = (loopType == LoopType::Yoyo && place.loop % 2 == 1) ? 0.0f : 1.0f;
    else
        t = static_cast<float>(place.position / duration);
    if (customEase) return customEase(std::clamp(t, 0.0f, 1.0f));
    return EvaluateEase(ease, t, easeParameter, easePeriod, duration);
}

bool Tween::Seek(double time, bool fire) {
    const std::uint32_t mark = ++seekCount;
    auto interrupted = [&] { return !IsLive() || seekCount != mark; };
    const double oldTime = elapsed;
    const bool forward = time >= oldTime;
    if (!started) {
        elapsed = time;
        if (!forward || time < delay) return false;
        Start(fire);
        if (interrupted()) return false;
    }
    if (!IsInfinite()) time = std::min(time, TotalLength());
    elapsed = time;
    const Place place = Locate(time);
    // Only sequences and loop callbacks need to know where the move began.
    const bool countLoops = forward && fire && onLoop;
    const Place oldPlace = kind == TweenKind::Sequence || countLoops ? Locate(oldTime) : Place{};
    switch (kind) {
    case TweenKind::Value:
        if (TargetAlive()) Render(Weight(place));
        break;
    case TweenKind::Sequence:
        MoveSequence(oldPlace, place, forward, fire);
        if (interrupted()) return false;
        break;
    case TweenKind::Call:
        break;
    }
    if (fire && onUpdate) {
        Invoke(onUpdate);
        if (interrupted()) return false;
    }
    if (countLoops) {
        auto passesDone = [](const Place& p) { return p.waiting ? 0 : p.loop + (p.atEnd ? 1 : 0); };
        const std::int64_t done =
            std::min(passesDone(place) - passesDone(oldPlace), MAX_LOOP_CALLBACKS_PER_STEP);
        for (std::int64_t i = 0; i < done; ++i) {
            Invoke(onLoop);
            if (interrupted()) return false;
        }
    }
    if (!place.atEnd) {
        atEnd = false;
        return false;
    }
    if (atEnd || !forward) return false;
    atEnd = true;
    if (fire && onComplete) {
        Invoke(onComplete);
        if (interrupted()) return false;
    }
    return true;
}

void Tween::Start(bool fire) {
    started = true;
    if (!captured) CaptureStart();
    if (durationIsSpeed) {
        // Until now `duration` held the speed.
        durationIsSpeed = false;
        const float speed = duration;
        duration = speed > 0.0f ? SpeedDistance() / speed : 0.0f;
    }
    if (fire && onStart) Invoke(onStart);
}

void Tween::MoveSequence(const Place& oldPlace, const Place& place, bool forwardInTime, bool fire) {
    const std::uint32_t mark = seekCount;
    auto interrupted = [&] { return !IsLive() || seekCount != mark; };
    const double pass = std::max(0.0f, duration);
    auto passRunsForward = [&](std::int64_t loop) { return !(loopType == LoopType::Yoyo && loop % 2 == 1); };

    std::int64_t loop = 0;
    double position = 0.0;
    if (forwardInTime) {
        if (!oldPlace.waiting) {
            loop = oldPlace.loop;
            position = oldPlace.position;
        }
    } else {
        // Backwards in time (a parent rewinding this sequence): within one pass the timeline just runs back;
        // otherwise rewind to the start and replay silently up to the new place.
        if (!oldPlace.waiting && !place.waiting && oldPlace.loop == place.loop) {
            MoveTimeline(oldPlace.position, place.position, fire);
            return;
        }
        Rewind();
        if (place.waiting || interrupted()) return;
        fire = false;
    }
    if (place.waiting) return;
    if (place.loop - loop > MAX_REPLAYED_PASSES) {
        MoveTimeline(position, passRunsForward(loop) ? pass : 0.0, fire);
        if (interrupted()) return;
        Rewind();
        if (interrupted()) return;
        loop = place.loop;
        position = 0.0;
        if (!passRunsForward(loop)) {
            MoveTimeline(0.0, pass, false);
            position = pass;
        }
    }
    while (loop < place.loop) {
        MoveTimeline(position, passRunsForward(loop) ? pass : 0.0, fire);
        if (interrupted()) return;
        ++loop;
        if (loopType == LoopType::Restart) {
            Rewind();
            if (interrupted()) return;
            position = 0.0;
        } else {
            position = passRunsForward(loop) ? 0.0 : pass;
        }
    }
    MoveTimeline(position, place.position, fire);
}

void Tween::MoveTimeline(double a, double b, bool fire) {
    const std::uint32_t mark = seekCount;
    auto interrupted = [&] { return !IsLive() || seekCount != mark; };
    if (b >= a) {
        // Forward: items in time order, so a later tween of the same property writes last and starts from
        // what the earlier one left.
        for (std::size_t i = 0; i < items.size(); ++i) {
            SequenceItem& item = items[i];
            if (item.time > b + END_TOLERANCE) break;
            if (!item.tween) {
                if (!item.fired) {
                    item.fired = true;
                    if (fire && item.callback) {
                        item.callback();
                        if (interrupted()) return;
                    }
                }
                continue;
            }
            Tween& child = *item.tween;
            // A nested tween whose object is gone stays silent; the rest of the sequence plays on.
            if (!child.TargetAlive()) continue;
            const double childTime = std::clamp(b - item.time, 0.0, item.length);
            if (child.elapsed != childTime || !child.started) {
                child.Seek(childTime, fire);
                if (interrupted()) return;
            }
        }
        return;
    }
    // Backward (a yoyo pass): items in reverse order; callbacks are only re-armed, they fire going forward.
    for (std::size_t i = items.size(); i-- > 0;) {
        SequenceItem& item = items[i];
        if (!item.tween) {
            if (b <= item.time) item.fired = false;
            continue;
        }
        Tween& child = *item.tween;
        if (!child.started || !child.TargetAlive()) continue;
        const double childTime = std::clamp(b - item.time, 0.0, item.length);
        if (child.elapsed != childTime) {
            child.Seek(childTime, fire);
            if (interrupted()) return;
        }
    }
}

void Tween::Rewind() {
    // Latest first, so that two tweens of one property leave the value the earlier one started from.
    for (std::size_t i = items.size(); i-- > 0;) {
        SequenceItem& item = items[i];
        item.fired = false;
        if (!item.tween) continue;
        Tween& child = *item.tween;
        if (child.started && child.TargetAlive() && child.elapsed != 0.0) child.Seek(0.0, false);
        if (!IsLive()) return;
    }
}

void Tween::CaptureStart() {
    captured = true;
    switch (property) {
    case TweenProperty::None:
        break;
    case TweenProperty::Custom:
        if (getter) from = getter();
        if (relative) to += from;
        break;
    case TweenProperty::Position: {
        if (!transform) break;
        const glm::vec3 current = local ? transform->LocalPosition() : transform->Position();
        if (axis >= 0) {
            from.x = current[axis];
            if (relative) to.x += from.x;
        } else {
            from = glm::vec4(current, 0.0f);
            if (relative) to += from;
        }
        break;
    }
    case TweenProperty::Rotation: {
        if (!transform) break;
        const glm::quat current = local ? transform->LocalRotation() : transform->Rotation();
        fromRotation = current;
        switch (rotateMode) {
        case RotateMode::Shortest:
            if (relative) toRotation = glm::normalize(current * toRotation);
            break;
        case RotateMode::Angles:
            from = glm::vec4(math::EulerAngles(current), 0.0f);
            if (relative) to += from;
            break;
        case RotateMode::AddLocal:
        case RotateMode::AddWorld:
            break;
        }
        break;
    }
    case TweenProperty::Scale:
        if (!transform) break;
        from = glm::vec4(transform->LocalScale(), 0.0f);
        if (relative) to += from;
        break;
    case TweenProperty::Punch:
    case TweenProperty::Shake:
        if (!transform) break;
        if (channel == TransformChannel::Rotation)
            fromRotation = transform->LocalRotation();
        else
            from = glm::vec4(channel == TransformChannel::Position ? transform->LocalPosition()
                                                                   : transform->LocalScale(),
                             0.0f);
        break;
    case TweenProperty::Jump:
        if (!transform) break;
        from = glm::vec4(local ? transform->LocalPosition() : transform->Position(), 0.0f);
        if (relative) to += from;
        break;
    case TweenProperty::ImageColor:
        if (!image) break;
        from = image->color;
        if (relative) to += from;
        break;
    case TweenProperty::ImageAlpha:
        if (!image) break;
        from.x = image->color.a;
        if (relative) to.x += from.x;
        break;
    case TweenProperty::ImageFill:
        if (!image) break;
        from.x = image->FillAmount();
        if (relative) to.x += from.x;
        break;
    case TweenProperty::FaderAlpha:
        if (!fader) break;
        from.x = fader->alpha;
        if (relative) to.x += from.x;
        break;
    }
}

float Tween::SpeedDistance() const {
    switch (property) {
    case TweenProperty::Rotation:
        if (rotateMode == RotateMode::Shortest) return math::Angle(fromRotation, toRotation);
        if (rotateMode == RotateMode::Angles) return glm::length(glm::vec3(to - from));
        return glm::length(glm::vec3(to));
    case TweenProperty::Position:
        return axis >= 0 ? std::abs(to.x - from.x) : glm::length(glm::vec3(to - from));
    case TweenProperty::Custom: {
        float sum = 0.0f;
        for (int i = 0; i < dimensions; ++i)
            sum += (to[i] - from[i]) * (to[i] - from[i]);
        return std::sqrt(sum);
    }
    case TweenProperty::ImageColor:
        return glm::length(to - from);
    case TweenProperty::ImageAlpha:
    case TweenProperty::ImageFill:
    case TweenProperty::FaderAlpha:
        return std::abs(to.x - from.x);
    default:
        return glm::length(glm::vec3(to - from));
    }
}

void Tween::Render(float w) {
    if (reversed) w = 1.0f - w;
    switch (property) {
    case TweenProperty::None:
        break;
    case TweenProperty::Custom:
        if (setter) setter(Mix(from, to, w));
        break;
    case TweenProperty::Position: {
        if (!transform) break;
        if (axis >= 0) {
            glm::vec3 p = local ? transform->LocalPosition() : transform->Position();
            p[axis] = Mix(from.x, to.x, w);
            if (local)
                transform->SetLocalPosition(p);
            else
                transform->SetPosition(p);
        } else {
            const glm::vec3 p = Mix(glm::vec3(from), glm::vec3(to), w);
            if (local)
                transform->SetLocalPosition(p);
            else
                transform->SetPosition(p);
        }
        break;
    }
    case TweenProperty::Rotation: {
        if (!transform) break;
        glm::quat q;
        switch (rotateMode) {
        case RotateMode::Shortest:
            q = glm::normalize(glm::slerp(fromRotation, toRotation, w));
            break;
        case RotateMode::Angles:
            q = math::Euler(Mix(glm::vec3(from), glm::vec3(to), w));
            break;
        case RotateMode::AddLocal:
            q = glm::normalize(fromRotation * math::Euler(glm::vec3(to) * w));
            break;
        case RotateMode::AddWorld:
            q = glm::normalize(math::Euler(glm::vec3(to) * w) * fromRotation);
            break;
        }
        if (local)
            transform->SetLocalRotation(q);
        else
            transform->SetRotation(q);
        break;
    }
    case TweenProperty::Scale:
        if (transform) transform->SetLocalScale(Mix(glm::vec3(from), glm::vec3(to), w));
        break;
    case TweenProperty::Punch:
        if (transform) ApplyChannel(PunchOffset(w));
        break;
    case TweenProperty::Shake:
        if (transform) ApplyChannel(ShakeOffset(w));
        break;
    case TweenProperty::Jump: {
        if (!transform) break;
        // Each hop is a parabola over its share of the way; the ease shapes the way and the hops alike.
        const float u = std::clamp(w, 0.0f, 1.0f) * static_cast<float>(std::max(1, jumpCount));
        const float f = u - std::floor(u);
        const float hop = u >= static_cast<float>(std::max(1, jumpCount)) ? 0.0f : 4.0f * f * (1.0f - f);
        glm::vec3 p = Mix(glm::vec3(from), glm::vec3(to), w);
        p.y += jumpPower * hop;
        if (local)
            transform->SetLocalPosition(p);
        else
            transform->SetPosition(p);
        break;
    }
    case TweenProperty::ImageColor:
        if (image) image->color = Mix(from, to, w);
        break;
    case TweenProperty::ImageAlpha:
        if (image) image->color.a = Mix(from.x, to.x, w);
        break;
    case TweenProperty::ImageFill:
        if (image) image->SetFillAmount(Mix(from.x, to.x, w));
        break;
    case TweenProperty::FaderAlpha:
        // Faders are 0..1; overshooting curves would otherwise push them past it.
        if (fader) fader->alpha = std::clamp(Mix(from.x, to.x, w), 0.0f, 1.0f);
        break;
    }
}

void Tween::ApplyChannel(const glm::vec3& offset) {
    switch (channel) {
    case TransformChannel::Position:
        transform->SetLocalPosition(glm::vec3(from) + offset);
        break;
    case TransformChannel::Scale:
        transform->SetLocalScale(glm::vec3(from) + offset);
        break;
    case TransformChannel::Rotation:
        transform->SetLocalRotation(glm::normalize(fromRotation * math::Euler(offset)));
        break;
    }
}

glm::vec3 Tween::PunchOffset(float w) const {
    if (!(w > 0.0f) || w >= 1.0f) return glm::vec3(0.0f);
    // Half-swings of a sine, each smaller than the last: out along the punch, back past the start as far as
    // the elasticity lets it, and so on until it rests at the start. `vibrato` counts whole swings a second.
    const int swings = std::max(2, static_cast<int>(std::lround(2.0f * vibrato * std::max(0.0f, duration))));
    const float x = w * static_cast<float>(swings);
    const float k = std::floor(x);
    const float size = 1.0f - k / static_cast<float>(swings);
    const float side = static_cast<int>(k) % 2 == 0 ? 1.0f : -std::clamp(elasticity, 0.0f, 1.0f);
    return amount * (size * side * std::sin(std::numbers::pi_v<float> * (x - k)));
}

void Tween::ShakePoint(int pointIndex, glm::vec3& point) {
    // Called for pointIndex = shakeSegment + 1 with the generator positioned after the previous point.
    const int segments = std::max(2, static_cast<int>(std::lround(vibrato * std::max(0.0f, duration))));
    if (pointIndex <= 0 || pointIndex >= segments) {
        point = glm::vec3(0.0f);
        return;
    }
    glm::vec3 mask(amount.x != 0.0f ? 1.0f : 0.0f, amount.y != 0.0f ? 1.0f : 0.0f,
                   amount.z != 0.0f ? 1.0f : 0.0f);
    TweenRandom random(shakeState);
    shakeDirection = NextShakeDirection(random, shakeDirection, mask, std::clamp(randomness, 0.0f, 180.0f));
    shakeState = random.State();
    const float fade =
        fadeOut ? 1.0f - static_cast<float>(pointIndex - 1) / static_cast<float>(segments - 1) : 1.0f;
    point = amount * shakeDirection * fade;
}

glm::vec3 Tween::ShakeOffset(float w) {
    if (!(w > 0.0f) || w >= 1.0f) return glm::vec3(0.0f);
    // Straight runs between random points, starting and ending at rest. The points come from the tween's own
    // seed, one after the other, so they are the same however the frames fall; only the current pair is kept.
    const int segments = std::max(2, static_cast<int>(std::lround(vibrato * std::max(0.0f, duration))));
    const float x = w * static_cast<float>(segments);
    const int segment = std::min(segments - 1, static_cast<int>(x));
    if (segment < shakeSegment || shakeSegment < 0) {
        shakeSegment = 0;
        shakeState = shakeSeed;
        shakeDirection = glm::vec3(0.0f);
        shakeFrom = glm::vec3(0.0f);
        ShakePoint(1, shakeTo);
    }
    while (shakeSegment < segment) {
        ++shakeSegment;
        shakeFrom = shakeTo;
        ShakePoint(shakeSegment + 1, shakeTo);
    }
    return Mix(shakeFrom, shakeTo, x - static_cast<float>(segment));
}

} // namespace engine
