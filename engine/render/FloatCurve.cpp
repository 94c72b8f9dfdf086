/*
 * Stores keyframes in time order and evaluates the curve through them. SetKeys and AddKey both
 * sort the new keys in and then recompute the tangents, so Evaluate can search and interpolate
 * without preparing anything. Evaluate first brings the time into the key range by the wrap modes,
 * then finds the segment around it and blends its two end keys.
 */
#include "engine/render/FloatCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

FloatCurve FloatCurve::Constant(float value) {
    return FloatCurve({{0.0f, value, TangentMode::Flat}});
}

FloatCurve FloatCurve::Line(float t0, float v0, float t1, float v1) {
    return FloatCurve({{t0, v0, TangentMode::Linear}, {t1, v1, TangentMode::Linear}});
}

void FloatCurve::SetKeys(std::vector<Key> values) {
    keys = std::move(values);
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    ComputeTangents();
}

// The search finds the first key not earlier than `time`, which is either the key to replace or
// the place to insert before. The tangents follow because the neighbours' slopes depend on this
// key too.
void FloatCurve::AddKey(float time, float value, TangentMode mode) {
    auto it =
        std::lower_bound(keys.begin(), keys.end(), time, [](const Key& k, float t) { return k.time < t; });
    if (it != keys.end() && it->time == time)
        *it = {time, value, mode};
    else
        keys.insert(it, {time, value, mode});
    ComputeTangents();
}

void FloatCurve::ComputeTangents() {
    const std::size_t n = keys.size();
    auto slope = [&](std::size_t a, std::size_t b) {
        const float dt = keys[b].time - keys[a].time;
        // Keys at the same time would divide by zero, so their slope counts as 0.
        return dt > 0.0f ? (keys[b].value - keys[a].value) / dt : 0.0f;
    };
    for (std::size_t i = 0; i < n; ++i) {
        Key& k = keys[i];
        switch (k.mode) {
        case TangentMode::Free:
            break;
        case TangentMode::Flat:
        case TangentMode::Constant:
            k.inTangent = k.outTangent = 0.0f;
            break;
        case TangentMode::Linear:
            // An end key has one neighbour and uses that slope on both sides; a lone key gets 0.
            k.inTangent = i > 0 ? slope(i - 1, i) : (n > 1 ? slope(0, 1) : 0.0f);
            k.outTangent = i + 1 < n ? slope(i, i + 1) : k.inTangent;
            break;
        case TangentMode::Smooth:
            // Takes the slope between the two neighbours, ignoring the key's own value: for (0,
            // 0), (1, 2), (3, 3) the middle key gets 3 / 3 = 1.
            k.inTangent = k.outTangent = (i > 0 && i + 1 < n) ? slope(i - 1, i + 1) : 0.0f;
            break;
        }
    }
}

namespace {

// Maps t into start..end. fmod keeps the sign of its first argument, so times before the start
// give a negative remainder that is shifted up by a period. Over 0..2, Loop turns -0.5 into 1.5.
float Wrap(float t, float start, float end, FloatCurve::WrapMode mode) {
    const float length = end - start;
    if (length <= 0.0f) return start;
    switch (mode) {
    case FloatCurve::WrapMode::Clamp:
        return std::clamp(t, start, end);
    case FloatCurve::WrapMode::Loop: {
        const float r = std::fmod(t - start, length);
        return start + (r < 0.0f ? r + length : r);
    }
    case FloatCurve::WrapMode::PingPong: {
        // One period runs there and back, twice the length. Over 0..2, t = 3 is on the way back
        // and gives 4 - 3 = 1.
        float r = std::fmod(t - start, 2.0f * length);
        if (r < 0.0f) r += 2.0f * length;
        return start + (r > length ? 2.0f * length - r : r);
    }
    }
    return t;
}

} // namespace

float FloatCurve::Evaluate(float time, float fallback) const {
    if (keys.empty()) return fallback;
    if (keys.size() == 1) return keys.front().value;
    const float start = keys.front().time, end = keys.back().time;
    float t = time;
    // Wrapping happens strictly outside the range, so a looping curve still reads its last key
    // exactly at `end`.
    if (t < start) t = Wrap(t, start, end, preWrap);
    if (t > end) t = Wrap(t, start, end, postWrap);
    if (t <= start) return keys.front().value;
    if (t >= end) return keys.back().value;

    // The segment whose end key is the first one after t.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    // Only the segment's first key decides on a step; a Constant key at the far end leaves the
    // segment a curve that arrives with slope 0.
    if (a.mode == TangentMode::Constant) return a.value;
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    const float s = (t - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    // Cubic Hermite weights. Tangents are slopes over time while s runs 0..1, hence the factor dt
    // below. From 0 to 2 over dt = 2 with both tangents 1, s = 0.5 gives 0.125 * 2 + 0.5 * 2 -
    // 0.125 * 2 = 1, the midpoint of a straight line.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

} // namespace engine
