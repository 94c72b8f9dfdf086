#include "engine/render/RandomStream.h"

#include <algorithm>
#include <cmath>

namespace engine {

void RandomStream::Seed(std::uint64_t seed) {
    // The PCG reference seeding: any seed, including 0, gives a well-mixed start.
    state = 0;
    increment = (seed << 1u) | 1u;
    NextUint();
    state += 0x853c49e6748fea9bULL ^ seed;
    NextUint();
}

std::uint32_t RandomStream::NextUint() {
    const std::uint64_t old = state;
    state = old * 6364136223846793005ULL + increment;
    const auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (shifted >> rotation) | (shifted << ((~rotation + 1u) & 31u));
}

float RandomStream::Value() {
    // 24 random bits fill a float's mantissa exactly, so the result never rounds up to 1.
    return static_cast<float>(NextUint() >> 8u) * (1.0f / 16777216.0f);
}

glm::vec2 RandomStream::InsideUnitCircle() {
    const float angle = Value() * 6.28318530718f;
    const float radius = std::sqrt(Value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

glm::vec3 RandomStream::OnUnitSphere() {
    const float z = Range(-1.0f, 1.0f);
    const float angle = Value() * 6.28318530718f;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

glm::vec3 RandomStream::InsideUnitSphere() {
    return OnUnitSphere() * std::cbrt(Value());
}

} // namespace engine
