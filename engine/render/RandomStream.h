// A small seedable random number stream (PCG32) for effects that must replay the same way from the same
// seed: particle emission, spawn shapes. The standard distributions differ between library vendors, so the
// floats and vectors are drawn here from the raw 32-bit values; a seed gives the same numbers everywhere.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

class RandomStream {
public:
    explicit RandomStream(std::uint64_t seed = 0) { Seed(seed); }

    // Restarts the stream: the same seed gives the same numbers again.
    void Seed(std::uint64_t seed);

    std::uint32_t NextUint();
    // Uniform in [0, 1).
    float Value();
    // Uniform between a and b (either order).
    float Range(float a, float b) { return a + (b - a) * Value(); }
    // Uniform inside the unit disc in (x, y).
    glm::vec2 InsideUnitCircle();
    // Uniform inside the unit ball.
    glm::vec3 InsideUnitSphere();
    // Uniform on the unit sphere.
    glm::vec3 OnUnitSphere();

private:
    std::uint64_t state = 0;
    std::uint64_t increment = 0;
};

} // namespace engine
