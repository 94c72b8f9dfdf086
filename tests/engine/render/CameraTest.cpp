/*
 * Projects known world points through the camera's view and projection matrices and checks where
 * they land in normalised device coordinates, where -1 and 1 are the edges of the view. The tests
 * turn the camera through its object's transform, change its public settings between checks and
 * compare the viewport conversions with the matrices.
 */
#include "engine/render/Camera.h"
#include "engine/core/Engine.h"
#include "engine/math/SpaceMath.h"

#include <cmath>
#include <gtest/gtest.h>

using engine::Camera;
using engine::Engine;

namespace {

// The division by w is what makes distant things small; in an orthographic view w is 1 and it
// changes nothing. Under perspective a point in the camera's own plane has w 0 and cannot be used.
glm::vec3 ToNdc(const Camera& camera, glm::vec3 world, float aspect) {
    const glm::vec4 clip = camera.ProjectionMatrix(aspect) * camera.ViewMatrix() * glm::vec4(world, 1.0f);
    return glm::vec3(clip) / clip.w;
}

class CameraTest : public ::testing::Test {
protected:
    // Declared in order of need: the object comes from the engine's scene and the camera from the
    // object.
    Engine engine{true};
    engine::SceneObject& object = engine.ActiveScene().CreateObject("Camera");
    Camera& camera = object.AddComponent<Camera>();
};

} // namespace

TEST_F(CameraTest, PerspectiveLooksDownPlusZWithXRightAndYUp) {
    struct Case {
        const char* what;
        glm::vec3 world;
        float xSign, ySign;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 10}, 0, 0}, {"right", {3, 0, 10}, 1, 0},   {"left", {-3, 0, 10}, -1, 0},
        {"above", {0, 3, 10}, 0, 1}, {"below", {0, -3, 10}, 0, -1},
    };
    for (float aspect : {9.0f / 16.0f, 1.0f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const glm::vec3 ndc = ToNdc(camera, c.world, aspect);
            if (c.xSign == 0)
                EXPECT_NEAR(ndc.x, 0.0f, 1e-5f);
            else
                EXPECT_GT(ndc.x * c.xSign, 0.1f);
            if (c.ySign == 0)
                EXPECT_NEAR(ndc.y, 0.0f, 1e-5f);
            else
                EXPECT_GT(ndc.y * c.ySign, 0.1f);
            EXPECT_GT(ndc.z, -1.0f);
            EXPECT_LT(ndc.z, 1.0f);
        }
    }
    // The top edge of the view is half the field of view up; the near and far planes map to -1 and 1.
    camera.fieldOfView = 90.0f;
    EXPECT_NEAR(ToNdc(camera, {0, 10, 10}, 1.0f).y, 1.0f, 1e-4f);
    EXPECT_NEAR(ToNdc(camera, {0, 0, camera.nearClip}, 1.0f).z, -1.0f, 1e-4f);
    EXPECT_NEAR(ToNdc(camera, {0, 0, camera.farClip}, 1.0f).z, 1.0f, 1e-3f);
}

TEST_F(CameraTest, ViewFollowsTheTransform) {
    // Turned a quarter to the right (clockwise from above) the camera looks down +X; +Z is now on its left.
    object.transform.SetLocalPosition({5, 1, 0});
    object.transform.SetLocalRotation(engine::math::Euler(0, 90, 0));
    EXPECT_NEAR(ToNdc(camera, {15, 1, 0}, 1.0f).x, 0.0f, 1e-5f);
    EXPECT_LT(ToNdc(camera, {15, 1, 4}, 1.0f).x, -0.1f);
    // Viewport points run from 0 to 1 with 0.5 in the middle, and z is the distance ahead: from x
    // 5 to x 15 is 10.
    const glm::vec3 p = camera.WorldToViewportPoint({15, 1, 0});
    EXPECT_NEAR(p.x, 0.5f, 1e-5f);
    EXPECT_NEAR(p.y, 0.5f, 1e-5f);
    EXPECT_NEAR(p.z, 10.0f, 1e-4f);
    EXPECT_LT(camera.WorldToViewportPoint({0, 1, 0}).z, 0.0f) << "behind the camera";
}

TEST_F(CameraTest, OrthographicMapsSizeToTheViewEdges) {
    camera.projection = Camera::Projection::Orthographic;
    // Half the height of the view; with an aspect of 0.5 half the width is 2, so (2, 4) is its top
    // right corner.
    camera.orthographicSize = 4.0f;
    const float aspect = 0.5f;
    const glm::vec3 corner = ToNdc(camera, {2, 4, 20}, aspect);
    EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
    // Distance does not shrink things.
    EXPECT_NEAR(ToNdc(camera, {1, 0, 50}, aspect).x, ToNdc(camera, {1, 0, 5}, aspect).x, 1e-5f);
}

TEST_F(CameraTest, ATallViewKeepsTheSideEdgesOfTheKeptAspectAndAWideOneItsTopEdge) {
    camera.fieldOfView = 55.0f;
    camera.keepWidthBelowAspect = 9.0f / 16.0f;
    // Where the right edge of a 9:16 view meets the depth of 10.
    const float edgeX = 10.0f * std::tan(glm::radians(27.5f)) * (9.0f / 16.0f);
    const float edgeY = 10.0f * std::tan(glm::radians(27.5f));
    struct Case {
        const char* what;
        float aspect;
        float rightEdgeNdc; // of the 9:16 view's right edge
        float topEdgeNdc;   // of the 55-degree top edge
    };
    // At 9:22 the vertical angle grows to keep the sides, so the old top edge sinks to 16/22,
    // about 0.73. At 3:4 the height stays and the old right edge moves in to 0.5625 / 0.75 = 0.75.
    const Case cases[] = {
        {"9:16 itself", 9.0f / 16.0f, 1.0f, 1.0f},
        {"9:22: same sides, more height", 9.0f / 22.0f, 1.0f, 9.0f / 22.0f / (9.0f / 16.0f)},
        {"3:4: same height, more sides", 3.0f / 4.0f, (9.0f / 16.0f) / (3.0f / 4.0f), 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(ToNdc(camera, {edgeX, 0, 10}, c.aspect).x, c.rightEdgeNdc, 1e-4f);
        EXPECT_NEAR(ToNdc(camera, {0, edgeY, 10}, c.aspect).y, c.topEdgeNdc, 1e-4f);
        // The viewport call takes no aspect, so the camera must be told the one that ToNdc is
        // given.
        camera.SetAspect(c.aspect);
        // The inverse agrees with the projection.
        const glm::vec3 corner = camera.ViewportToWorldPoint({1.0f, 1.0f, 10.0f});
        EXPECT_NEAR(ToNdc(camera, corner, c.aspect).x, 1.0f, 1e-4f);
        EXPECT_NEAR(ToNdc(camera, corner, c.aspect).y, 1.0f, 1e-4f);
    }
}
