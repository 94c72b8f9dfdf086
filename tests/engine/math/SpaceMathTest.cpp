/*
 * Pins down the conventions of the math helpers: axis directions, rotation order, the sign of
 * angles, and what happens at limits and wrap-arounds. Angles are in degrees, and rotations are
 * judged by where they send a vector or by the angle between them.
 */
#include "engine/math/SpaceMath.h"

#include <gtest/gtest.h>

namespace m = engine::math;

namespace {
void ExpectVec(glm::vec3 a, glm::vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
} // namespace

TEST(SpaceMath, EulerAppliesZThenXThenY) {
    // Roll 90 about forward turns right into up; then yaw 90 about up leaves up alone.
    const glm::quat q = m::Euler(0, 90, 90);
    // With yaw applied first, right would end at (0, 0, -1) and forward at (0, 1, 0), so these two
    // checks tell the orders apart.
    ExpectVec(q * m::RIGHT, {0, 1, 0});
    ExpectVec(q * m::FORWARD, {1, 0, 0});
    // Pitch: a positive turn about right tips forward downwards.
    ExpectVec(m::Euler(90, 0, 0) * m::FORWARD, {0, -1, 0});
}

TEST(SpaceMath, EulerAnglesRoundTrip) {
    const glm::vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {80, 10, 200}, {0, 0, 0}};
    for (const glm::vec3& c : cases) {
        // Packs the three angles into one number for the failure message: {10, 20, 30} shows as
        // 30020010.
        SCOPED_TRACE(c.x + c.y * 1000 + c.z * 1000000);
        const glm::quat q = m::Euler(c);
        // Compares rotations, not angles, because different triples can mean the same turn, such
        // as 350 and -10.
        const glm::quat back = m::Euler(m::EulerAngles(q));
        EXPECT_LT(m::Angle(q, back), 0.05f);
    }
}

TEST(SpaceMath, SignedAngleIsPositiveForARightTurnAboutUp) {
    EXPECT_NEAR(m::SignedAngle(m::FORWARD, m::RIGHT, m::UP), 90.0f, 1e-3f);
    EXPECT_NEAR(m::SignedAngle(m::FORWARD, -m::RIGHT, m::UP), -90.0f, 1e-3f);
    EXPECT_NEAR(m::Angle(m::FORWARD, -m::FORWARD), 180.0f, 1e-3f);
}

TEST(SpaceMath, LookRotationAndFromTo) {
    ExpectVec(m::LookRotation({1, 0, 0}) * m::FORWARD, {1, 0, 0});
    ExpectVec(m::LookRotation({0, 0, -1}) * m::UP, {0, 1, 0});
    ExpectVec(m::FromToRotation({1, 0, 0}, {0, 0, 1}) * glm::vec3(1, 0, 0), {0, 0, 1});
    // Opposite vectors have a zero cross product and so no unique turning axis; only the end
    // position is checked.
    ExpectVec(m::FromToRotation({1, 0, 0}, {-1, 0, 0}) * glm::vec3(1, 0, 0), {-1, 0, 0});
}

TEST(SpaceMath, ScalarHelpers) {
    // Remap does not clamp: 2 lies outside 0..1 and gives 10 + 2 * 10 = 30.
    EXPECT_FLOAT_EQ(m::Remap(2, 0, 1, 10, 20), 30);
    EXPECT_FLOAT_EQ(m::MoveTowards(0, 10, 3), 3);
    // The step of 3 stops at the target instead of reaching 12.
    EXPECT_FLOAT_EQ(m::MoveTowards(9, 10, 3), 10);
    // The shorter way round: 10 - 350 = -340, which wraps to 20.
    EXPECT_FLOAT_EQ(m::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(m::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(m::PingPong(3, 2), 1);
    EXPECT_FLOAT_EQ(m::InverseLerp(2, 4, 3), 0.5f);
}
