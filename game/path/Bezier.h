// Formulas of one cubic curve through four control points. Used by BezierSpline, which picks the curve
// of its chain and the local parameter; the parameter is clamped to [0, 1] here, a NaN counts as 0.
#pragma once

#include <glm/glm.hpp>

namespace game {

class Bezier {
public:
    Bezier() = delete;

    static glm::vec3 GetPoint(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t);
    static glm::vec3 GetFirstDerivative(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t);
    // [0, 1]; NaN becomes 0 so a bad parameter gives the start of the curve instead of a NaN point.
    static float ClampParameter(float t) { return t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f; }
};

} // namespace game
