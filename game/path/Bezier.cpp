/*
 * Evaluates one cubic curve and its derivative as weighted sums over the clamped parameter.
 */
#include "game/path/Bezier.h"

namespace game {

glm::vec3 Bezier::GetPoint(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t) {
    t = ClampParameter(t);
    const float s = 1.0f - t;
    return s * s * s * p0 + 3.0f * s * s * t * p1 + 3.0f * s * t * t * p2 + t * t * t * p3;
}

glm::vec3 Bezier::GetFirstDerivative(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t) {
    t = ClampParameter(t);
    const float s = 1.0f - t;
    // Not unit length: at t = 0 this is 3 * (p1 - p0).
    return 3.0f * s * s * (p1 - p0) + 6.0f * s * t * (p2 - p1) + 3.0f * t * t * (p3 - p2);
}

} // namespace game
