// A float over time from keyframes, for animation clips, particle size over life and trail width. Between
// two keys the value follows a cubic Hermite segment through their tangents; each key's mode says how its
// tangents are made:
//   Smooth    the slope through both neighbours (ease in and out at the first and last key: slope 0)
//   Linear    the straight slopes to the neighbours, so a segment between two linear keys is a line
//   Flat      slope 0 on both sides
//   Constant  the value holds until the next key (a step)
//   Free      the key's own inTangent and outTangent, as given
// Before the first and after the last key the curve clamps, loops or ping-pongs. An empty curve reads the
// fallback value given to Evaluate.
#pragma once

#include <vector>

namespace engine {

class FloatCurve {
public:
    enum class TangentMode { Smooth, Linear, Flat, Constant, Free };
    enum class WrapMode { Clamp, Loop, PingPong };

    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        TangentMode mode = TangentMode::Smooth;
        // Slopes in value per second on each side of the key; computed unless the mode is Free.
        float inTangent = 0.0f;
        float outTangent = 0.0f;
    };

    FloatCurve() = default;
    explicit FloatCurve(std::vector<Key> keys) { SetKeys(std::move(keys)); }
    static FloatCurve Constant(float value);
    // A straight line from (t0, v0) to (t1, v1), clamped outside.
    static FloatCurve Line(float t0, float v0, float t1, float v1);

    // Sorts the keys by time and computes their tangents.
    void SetKeys(std::vector<Key> keys);
    // Inserts a key in time order (a key at the same time is replaced).
    void AddKey(float time, float value, TangentMode mode = TangentMode::Smooth);
    const std::vector<Key>& Keys() const { return keys; }
    bool Empty() const { return keys.empty(); }
    float StartTime() const { return keys.empty() ? 0.0f : keys.front().time; }
    float EndTime() const { return keys.empty() ? 0.0f : keys.back().time; }

    WrapMode preWrap = WrapMode::Clamp;
    WrapMode postWrap = WrapMode::Clamp;

    float Evaluate(float time, float fallback = 0.0f) const;

private:
    void ComputeTangents();

    std::vector<Key> keys;
};

} // namespace engine
