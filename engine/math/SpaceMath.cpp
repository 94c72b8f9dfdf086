/*
 * Rotation, angle and interpolation helpers on top of glm, taking and returning angles in degrees
 * and working in radians inside. Euler and EulerAngles are inverses that share one axis order.
 * RotateTowards and SignedAngle build on Angle, while PingPong, DeltaAngle and LerpAngle build on
 * Repeat.
 */
#include "engine/math/SpaceMath.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

glm::quat AngleAxis(float degrees, glm::vec3 axis) {
    return glm::angleAxis(degrees * DEG_TO_RAD, glm::normalize(axis));
}

glm::quat Euler(glm::vec3 degrees) {
    const glm::quat qx = glm::angleAxis(degrees.x * DEG_TO_RAD, RIGHT);
    const glm::quat qy = glm::angleAxis(degrees.y * DEG_TO_RAD, UP);
    const glm::quat qz = glm::angleAxis(degrees.z * DEG_TO_RAD, FORWARD);
    // Turns a vector about Z first, then X, then Y. EulerAngles takes the matrix apart by this
    // order, so the two must change together.
    return qy * qx * qz;
}

namespace {
float Wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // A tiny negative remainder plus 360 can round to exactly 360, which must become 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
} // namespace

glm::vec3 EulerAngles(const glm::quat& q) {
    // Rotation matrix of Ry * Rx * Rz; column-major glm: m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sinX = -m[2][1];
    float x, y, z;
    if (std::abs(sinX) < 0.99999f) {
        x = std::asin(std::clamp(sinX, -1.0f, 1.0f));
        // Both arguments of each atan2 carry the factor cos x, which cancels while it is positive;
        // near 90 degrees it vanishes, hence the other branch.
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: pitch of +-90 degrees; put the whole remaining turn into Y.
        x = sinX > 0 ? PI / 2 : -PI / 2;
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * RAD_TO_DEG), Wrap360(y * RAD_TO_DEG), Wrap360(z * RAD_TO_DEG)};
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
    if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Forward parallel to up: pick any right vector perpendicular to forward.
        r = glm::cross(std::abs(f.y) < 0.99f ? UP : FORWARD, f);
    }
    r = glm::normalize(r);
    // Rebuilt from f and r, so the given up need not be perpendicular to forward. Forward (0,0,1)
    // with up (0,1,0) gives r (1,0,0) and the identity.
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

glm::quat FromToRotation(glm::vec3 from, glm::vec3 to) {
    const glm::vec3 a = glm::normalize(from);
    const glm::vec3 b = glm::normalize(to);
    const float d = glm::dot(a, b);
    if (d >= 1.0f - 1e-6f) return glm::quat(1, 0, 0, 0);
    // For opposite vectors the cross product vanishes, so a half turn about any perpendicular axis
    // serves; the second choice covers a lying along RIGHT.
    if (d <= -1.0f + 1e-6f) {
        glm::vec3 axis = glm::cross(RIGHT, a);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(UP, a);
        return glm::angleAxis(PI, glm::normalize(axis));
    }
    const glm::vec3 axis = glm::cross(a, b);
    // Normalizing (1 + cos, sin * axis) yields the half-angle quaternion without trigonometry: at
    // 90 degrees, (1, axis) becomes about (0.707, 0.707 * axis).
    return glm::normalize(glm::quat(1.0f + d, axis.x, axis.y, axis.z));
}

float Angle(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, so the sign is dropped to measure the shorter way.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * RAD_TO_DEG;
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Avoids dividing by zero, and snaps to the target once Angle reports 0, below about 0.16
    // degrees.
    if (angle == 0.0f) return to;
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float Angle(glm::vec3 from, glm::vec3 to) {
    const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    return std::acos(std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * RAD_TO_DEG;
}

float SignedAngle(glm::vec3 from, glm::vec3 to, glm::vec3 axis) {
    const float unsignedAngle = Angle(from, to);
    // Parallel vectors count as positive, so opposite ones give +180.
    const float sign = glm::dot(axis, glm::cross(from, to)) < 0.0f ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDelta) {
    const glm::vec3 d = target - current;
    const float len = glm::length(d);
    // The zero test matters for a negative maxDelta, where the division below would otherwise be
    // by zero.
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}

float Remap(float value, float from1, float to1, float from2, float to2) {
    // Not clamped: 15 mapped from 0..10 to 0..100 gives 150. from1 and to1 must differ.
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

float Repeat(float t, float length) {
    // floor rounds down for negatives too, so -30 with length 360 gives 330; length must be
    // positive.
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // For t = 7 and length 5, this is 5 - |7 - 5| = 3.
    return length - std::abs(t - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // Picks the shorter way round: 350 to 10 gives 20, and 10 to 350 gives 340, then -20.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) {
    // The result is not wrapped: halfway from 350 to 10 is 360.
    return a + DeltaAngle(a, b) * Clamp01(t);
}

} // namespace engine::math
