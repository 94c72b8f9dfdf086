#include "game/util/Interp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

// Evaluated in double so that t = 0 and t = 1 land exactly on a and b.
float Interp::SineIn(float a, float b, float t) {
    const double clamped = std::clamp(static_cast<double>(t), 0.0, 1.0);
    return static_cast<float>(a + (static_cast<double>(b) - a) * std::sin(clamped * std::numbers::pi / 2.0));
}

float Interp::SineOut(float a, float b, float t) {
    const double clamped = std::clamp(static_cast<double>(t), 0.0, 1.0);
    return static_cast<float>(a + (static_cast<double>(b) - a) *
                                      (std::sin((clamped * 0.5 + 1.5) * std::numbers::pi) + 1.0));
}

} // namespace game
