/*
 * Steps a headless engine while one object moves along X, then checks the points its trail keeps
 * and the ribbon vertices built from them. The tests set limits on the shared trail, drive the
 * object and read back points ordered from oldest to newest, with the head last. Driving moves the
 * object before it steps the engine, so a test that needs a point at the origin runs one frame
 * first.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Engine.h"
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

using engine::TrailRenderer;

namespace {

class TrailRendererTest : public ::testing::Test {
protected:
    TrailRendererTest() : trail(world.ActiveScene().CreateObject("Boat").AddComponent<TrailRenderer>()) {
        trail.time = 1.0f;
        trail.minVertexDistance = 0.5f;
    }
    // Moves the object `step` along X in each of `frames` frames.
    void Drive(int frames, float step) {
        for (int i = 0; i < frames; ++i) {
            glm::vec3 position = trail.GetTransform().LocalPosition();
            position.x += step;
            trail.GetTransform().SetLocalPosition(position);
            world.Frame();
        }
    }

    // `world` has to stand above `trail`: members are initialised in declaration order, and the
    // constructor asks `world` for the component that `trail` refers to.
    engine::Engine world{true};
    TrailRenderer& trail;
};

} // namespace

TEST_F(TrailRendererTest, PointsAreKeptAtTheMinimumDistanceAndTheNewestFollows) {
    world.Frame();
    EXPECT_EQ(trail.PointCount(), 2) << "a start point and the head";
    Drive(10, 0.2f); // 2 units in 0.2-unit moves: a kept point every third frame
    // Kept at 0, 0.6, 1.2, 1.8, plus the head at 2.0.
    ASSERT_EQ(trail.PointCount(), 5);
    EXPECT_NEAR(trail.Points()[1].position.x, 0.6f, 1e-4f);
    EXPECT_NEAR(trail.Points().back().position.x, 2.0f, 1e-4f);
    EXPECT_NEAR(trail.Length(), 2.0f, 1e-4f);
}

TEST_F(TrailRendererTest, PointsExpireAfterTheirTimeAndEmittingOffFreezesTheHead) {
    Drive(30, 0.1f); // half a second
    const int moving = trail.PointCount();
    EXPECT_GT(moving, 4);
    // After 70 frames in total, points laid in roughly the first ten have passed the one second
    // limit, so the count must drop.
    world.RunFrames(40); // standing still for two thirds of a second
    EXPECT_LT(trail.PointCount(), moving);
    world.RunFrames(30);
    EXPECT_LE(trail.PointCount(), 2) << "everything behind the head has gone";

    Drive(30, 0.1f);
    trail.emitting = false;
    const int frozen = trail.PointCount();
    const glm::vec3 head = trail.Points().back().position;
    Drive(10, 0.1f);
    EXPECT_LE(trail.PointCount(), frozen);
    EXPECT_EQ(trail.Points().back().position, head) << "the head no longer follows";
    // With these frames, 80 have gone by since emitting stopped. The limit is 60, so even the
    // frozen head expires and the trail is empty.
    world.RunFrames(70);
    EXPECT_EQ(trail.PointCount(), 0);

    trail.emitting = true;
    world.Frame();
    EXPECT_EQ(trail.PointCount(), 2);
}

TEST_F(TrailRendererTest, ClearRestartsTheRibbonAtTheObject) {
    Drive(20, 0.2f);
    ASSERT_GT(trail.PointCount(), 3);
    trail.Clear();
    EXPECT_EQ(trail.PointCount(), 0);
    // The move comes after the clear and before the next frame, so the new start point can only be
    // taken from the new place.
    trail.GetTransform().SetLocalPosition({50, 0, 0});
    world.Frame();
    ASSERT_EQ(trail.PointCount(), 2);
    EXPECT_EQ(trail.Points()[0].position, glm::vec3(50, 0, 0)) << "no streak from the old place";
}

TEST_F(TrailRendererTest, TheOldestPointsGoBeyondTheLimit) {
    trail.maxPoints = 6;
    // The long lifetime rules out expiry, and a 0.6 step beats the 0.5 minimum, so about forty
    // points compete for six places. The head still reaches 40 * 0.6 = 24.
    trail.time = 100.0f;
    Drive(40, 0.6f);
    EXPECT_EQ(trail.PointCount(), 6);
    EXPECT_NEAR(trail.Points().back().position.x, 24.0f, 1e-3f);
}

TEST_F(TrailRendererTest, AFlatRibbonLiesAcrossItsAxisWithWidthAndColourOverLength) {
    trail.alignment = TrailRenderer::Alignment::Fixed;
    trail.alignmentAxis = {0, 1, 0};
    trail.SetWidths(2.0f, 0.0f);
    trail.colorGradient = engine::ColorGradient::Between({1, 0, 0, 1}, {0, 0, 1, 0});
    world.Frame();
    Drive(8, 0.5f);
    std::vector<engine::MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    // Point i gives the vertex pair 2i and 2i + 1, and n points make n - 1 segments of two
    // triangles each.
    const int triangles = trail.BuildRibbon({0, 10, -10}, vertices, indices);
    const int n = trail.PointCount();
    EXPECT_EQ(triangles, 2 * (n - 1));
    for (int i = 0; i < n * 2; ++i)
        EXPECT_NEAR(vertices[static_cast<std::size_t>(i)].position.y, 0.0f, 1e-5f) << "flat on the water";
    // The head (last point) is at full width and the start colour; the tail has no width and the end colour.
    const engine::MeshVertex& headLeft = vertices[static_cast<std::size_t>(n - 1) * 2];
    const engine::MeshVertex& headRight = vertices[static_cast<std::size_t>(n - 1) * 2 + 1];
    EXPECT_NEAR(glm::distance(headLeft.position, headRight.position), 2.0f, 1e-4f);
    EXPECT_NEAR(std::abs(headLeft.position.z - headRight.position.z), 2.0f, 1e-4f)
        << "across the way it goes";
    EXPECT_EQ(headLeft.color, glm::vec4(1, 0, 0, 1));
    EXPECT_NEAR(glm::distance(vertices[0].position, vertices[1].position), 0.0f, 1e-4f);
    EXPECT_EQ(vertices[0].color, glm::vec4(0, 0, 1, 0));
    // Only the indices of the counted triangles are checked, three for each, and they must stay
    // within the 2n ribbon vertices.
    for (std::uint32_t index : std::vector<std::uint32_t>(indices.begin(), indices.begin() + triangles * 3))
        EXPECT_LT(index, static_cast<std::uint32_t>(n * 2));
}

TEST_F(TrailRendererTest, AViewAlignedRibbonFacesTheCamera) {
    trail.widthMultiplier = 1.0f;
    world.Frame();
    Drive(4, 1.0f);
    std::vector<engine::MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    // Seen from above, the ribbon along X spreads along Z.
    trail.BuildRibbon({2, 10, 0}, vertices, indices);
    // Vertices 2 and 3 are the two edges of the second point, so their difference is the width
    // vector. Its sign is left open, hence the absolute value.
    const glm::vec3 across = vertices[3].position - vertices[2].position;
    EXPECT_NEAR(std::abs(across.z), 1.0f, 1e-4f);
    EXPECT_NEAR(across.y, 0.0f, 1e-4f);
    // Seen from the side, it spreads along Y.
    trail.BuildRibbon({2, 0, -10}, vertices, indices);
    const glm::vec3 upright = vertices[3].position - vertices[2].position;
    EXPECT_NEAR(std::abs(upright.y), 1.0f, 1e-4f);
}
