// The tween library's own random numbers (shakes), independent of any other generator in the game so that a
// seed gives the same shakes on every platform and adding a draw elsewhere never changes them.
// A 64-bit state, split-mix steps: small, fast and good enough for jitter.
#pragma once

#include <cstdint>

namespace engine {

class TweenRandom {
public:
    explicit TweenRandom(std::uint64_t seed = 0x5EEDu) : state(seed) {}

    void Seed(std::uint64_t seed) { state = seed; }
    std::uint64_t State() const { return state; }

    std::uint64_t NextU64();
    // Uniform in [0, 1).
    float Value01();
    // Uniform in [low, high).
    float Range(float low, float high) { return low + (high - low) * Value01(); }

private:
    std::uint64_t state;
};

} // namespace engine
