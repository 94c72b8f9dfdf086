// Helpers on GLM in the game's frame: Y up, X right, Z forward, left-handed, so a positive turn about up is
// clockwise seen from above. The rotation formulas are the usual ones; only the reading of the axes (and the
// camera's projection) is left-handed. Euler angles are in degrees and applied Z first, then X, then Y.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::math {

inline constexpr glm::vec3 UP{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 RIGHT{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 FORWARD{0.0f, 0.0f, 1.0f};
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float DEG_TO_RAD = PI / 180.0f;
inline constexpr float RAD_TO_DEG = 180.0f / PI;

// Rotation from Euler angles in degrees: Z, then X, then Y.
glm::quat Euler(glm::vec3 degrees);
inline glm::quat Euler(float x, float y, float z) {
    return Euler(glm::vec3(x, y, z));
}
// Euler angles in degrees, each in [0, 360), that Euler() turns back into the same rotation.
glm::vec3 EulerAngles(const glm::quat& rotation);

glm::quat AngleAxis(float degrees, glm::vec3 axis);
// The rotation whose forward is `forward` and whose up is as close to `up` as possible.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = UP);
// The rotation that turns `from` onto `to` along the shortest arc.
glm::quat FromToRotation(glm::vec3 from, glm::vec3 to);
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
float Angle(const glm::quat& a, const glm::quat& b);

// Unsigned angle between two vectors in degrees, 0..180.
float Angle(glm::vec3 from, glm::vec3 to);
// Signed angle in degrees from `from` to `to` about `axis` (positive: clockwise when looking along -axis,
// so a positive angle about up is a right turn).
float SignedAngle(glm::vec3 from, glm::vec3 to, glm::vec3 axis);

float MoveTowards(float current, float target, float maxDelta);
glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDelta);
float Clamp01(float v);
float InverseLerp(float a, float b, float v);
float Remap(float value, float from1, float to1, float from2, float to2);
// Shortest difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float Repeat(float t, float length);
float PingPong(float t, float length);

} // namespace engine::math
