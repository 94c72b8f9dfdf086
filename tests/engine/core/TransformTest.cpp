/*
 * Checks world and local poses on a parent and child, and that LookAt turns an object towards a
 * point. Positions are set through the local fields or SetPosition and read back in world space.
 */
#include "engine/core/Engine.h"
#include "engine/math/SpaceMath.h"

#include <gtest/gtest.h>

using engine::Engine;
using engine::SceneObject;

namespace {
void ExpectVec(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
} // namespace

// The child's offset (0, 0, 1) is doubled by the scale to 2, turned to world right, and added to
// the parent's x = 5, which gives 7.
TEST(Transform, ChildWorldPoseComposesParentRotationAndScale) {
    Engine engine(true);
    SceneObject& parent = engine.ActiveScene().CreateObject("p");
    parent.transform.localPosition = {5, 0, 0};
    parent.transform.localRotation = engine::math::Euler(0, 90, 0);
    parent.transform.localScale = glm::vec3(2.0f);
    SceneObject& child = parent.CreateChild("c");
    child.transform.localPosition = {0, 0, 1};
    // A positive turn about up is clockwise seen from above: local forward becomes world right.
    ExpectVec(child.transform.Position(), {7, 0, 0});
    ExpectVec(child.transform.Forward(), {1, 0, 0});
    ExpectVec(child.transform.LossyScale(), {2, 2, 2});
    // Relative to the parent this is (0, 0, -4). Undoing the turn gives (4, 0, 0), and undoing the
    // scale of 2 gives the local (2, 0, 0).
    child.transform.SetPosition({5, 0, -4});
    ExpectVec(child.transform.localPosition, {2, 0, 0});
    ExpectVec(parent.transform.InverseTransformPoint(child.transform.Position()),
              child.transform.localPosition);
}

TEST(Transform, LookAtPointsForwardAtTheTarget) {
    Engine engine(true);
    SceneObject& o = engine.ActiveScene().CreateObject("o");
    o.transform.localPosition = {1, 1, 1};
    o.transform.LookAt({1, 1, 11});
    ExpectVec(o.transform.Forward(), {0, 0, 1});
    // The target is at the object's own height, so the turn is level and up stays (0, 1, 0).
    o.transform.LookAt({-9, 1, 1});
    ExpectVec(o.transform.Forward(), {-1, 0, 0});
    ExpectVec(o.transform.Up(), {0, 1, 0});
}
