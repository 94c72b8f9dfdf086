#include "game/level/LimitedSplineMeshGenerator.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "game/path/BezierSpline.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using game::LimitedSplineMeshGenerator;
using testsupport::FixtureLevel;

namespace {

struct RibbonWorld {
    explicit RibbonWorld(const nlohmann::json& river, float accuracy = 1.0f) {
        engine::SceneObject& level = engine.ActiveScene().CreateObject("RibbonLevel");
        path = &level.CreateChild("River").AddComponent<game::BezierSpline>();
        path->FromJson(river);
        path->CalculateArcLenghts(5 * path->ControlPointCount());
        ribbon = &level.CreateChild("Track").AddComponent<LimitedSplineMeshGenerator>();
        ribbon->path = path;
        ribbon->radius = 0.5f;
        ribbon->accuracy = accuracy;
    }
    void Build(float from, float to) {
        ribbon->from = from;
        ribbon->to = to;
        ribbon->RegenerateMesh();
    }
    // Where the rows of the ribbon stand along a straight river along +z: the z of each row's centre.
    std::vector<float> RowPositions(int rows) const {
        std::vector<float> z;
        for (int k = 0; k < rows; ++k)
            z.push_back((ribbon->vertices[static_cast<std::size_t>(2 * k)].z +
                         ribbon->vertices[static_cast<std::size_t>(2 * k + 1)].z) *
                        0.5f);
        return z;
    }
    std::vector<float> DebugZ() const {
        std::vector<float> z;
        for (const glm::vec3& p : ribbon->debugPoints)
            z.push_back(p.z);
        return z;
    }
    int TrianglesWritten() const {
        int count = 0;
        for (std::size_t i = 0; i + 2 < ribbon->triangles.size(); i += 3)
            if (ribbon->triangles[i] != ribbon->triangles[i + 1]) ++count;
        return count;
    }

    engine::Engine engine{true};
    game::BezierSpline* path = nullptr;
    LimitedSplineMeshGenerator* ribbon = nullptr;
};

void ExpectPositions(const std::vector<float>& actual, const std::vector<float>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "row " << i;
}

} // namespace

TEST(LimitedSplineMeshGenerator, ExtendingReplacesTheLastRowAndGoesOnFromThere) {
    // Length 10 and accuracy 1: a step of 0.1.
    RibbonWorld world(FixtureLevel::StraightPath(10.0f));
    world.Build(0.0f, 0.35f);
    ExpectPositions(world.DebugZ(), {1, 2, 3, 3.5f});
    EXPECT_EQ(world.ribbon->oldTo, 0.35f);
    EXPECT_EQ(world.ribbon->lastIndex, 6);
    EXPECT_EQ(world.TrianglesWritten(), 6);

    world.ribbon->to = 0.6f;
    world.ribbon->RegenerateMesh();
    ExpectPositions(world.DebugZ(), {4.5f, 5.5f, 6});
    ExpectPositions(world.RowPositions(6), {1, 2, 3, 4.5f, 5.5f, 6});
    EXPECT_EQ(world.ribbon->from, 0.35f); // a continuation starts at the previous end
    EXPECT_EQ(world.ribbon->oldTo, 0.6f);
    EXPECT_EQ(world.ribbon->lastIndex, 10);
    EXPECT_EQ(world.TrianglesWritten(), 10);
    // The whole buffer is drawn, zero rows past the end included; they make no triangles.
    EXPECT_EQ(world.ribbon->mesh->Positions().size(), world.ribbon->vertices.size());
    EXPECT_EQ(world.ribbon->vertices.size(), 22u);
    EXPECT_EQ(world.ribbon->vertices[12], glm::vec3(0.0f));
}

TEST(LimitedSplineMeshGenerator, AnEndMovedLessThanOneRowLeavesTheMeshAlone) {
    RibbonWorld world(FixtureLevel::StraightPath(10.0f));
    world.Build(0.0f, 0.05f); // from and to closer than a step: nothing yet
    EXPECT_EQ(world.ribbon->mesh, nullptr);
    world.Build(0.0f, 0.35f);
    const auto version = world.ribbon->mesh->Version();
    const std::vector<glm::vec3> before = world.ribbon->vertices;
    world.ribbon->to = 0.42f;
    world.ribbon->RegenerateMesh();
    EXPECT_EQ(world.ribbon->mesh->Version(), version);
    EXPECT_EQ(world.ribbon->vertices, before);
    EXPECT_EQ(world.ribbon->oldTo, 0.35f);
}

TEST(LimitedSplineMeshGenerator, RebuildingPlacesRowsFromFromToTo) {
    struct Case {
        float from;
        float to;
        std::vector<float> rows; // z of the row centres on a straight river of 10
    };
    const Case cases[] = {
        {0.2f, 0.5f, {2, 3, 4, 5}},
        {0.25f, 0.5f, {2.5f, 3.5f, 4.5f, 5}},
        {0.5f, 0.3f, {3}},               // an end before the start: one row at the end
        {2.0f, 0.5f, {}},                // a start a whole path beyond the end: nothing
        {0.85f, 1.0f, {8.5f, 9.5f, 10}}, // a ribbon reaching the river's end stays at the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        RibbonWorld world(FixtureLevel::StraightPath(10.0f));
        world.ribbon->cached = false;
        world.Build(c.from, c.to);
        ExpectPositions(world.DebugZ(), c.rows);
        EXPECT_EQ(world.TrianglesWritten(), c.rows.size() < 2 ? 0 : 2 * static_cast<int>(c.rows.size() - 1));
    }
}

TEST(LimitedSplineMeshGenerator, AFinishCircleRibbonRunsAcrossTheCirclesStart) {
    RibbonWorld world(FixtureLevel::CirclePath(5.07f));
    // A step of a tenth of the circle.
    world.ribbon->accuracy = world.path->GetAccurateDistance() * 0.1f;
    for (const bool cached : {true, false}) {
        SCOPED_TRACE(cached ? "extending" : "rebuilding");
        world.ribbon->cached = cached;
        world.ribbon->oldTo = -1.0f;
        world.Build(0.8f, 1.3f);
        const std::vector<float> at = cached ? std::vector<float>{0.9f, 0.0f, 0.1f, 0.2f, 0.3f}
                                             : std::vector<float>{0.8f, 0.9f, 0.0f, 0.1f, 0.2f, 0.3f};
        ASSERT_EQ(world.ribbon->debugPoints.size(), at.size());
        for (std::size_t i = 0; i < at.size(); ++i) {
            const glm::vec3 expected = world.path->GetAccuratePoint(at[i]);
            EXPECT_NEAR(glm::distance(world.ribbon->debugPoints[i], expected), 0.0f, 1e-3f) << "row " << i;
        }
    }
}

TEST(LimitedSplineMeshGenerator, AnEndThatMovesBackRebuildsThePartInsteadOfFoldingTheRibbon) {
    // Taken literally, the continuation would put a row at 0.3 in place of the row at 0.6 and draw the last
    // quad back over the ribbon. (The layout does this to the finish circle's ribbon when the lap ends.)
    RibbonWorld world(FixtureLevel::StraightPath(10.0f));
    world.Build(0.0f, 0.6f);
    world.Build(0.0f, 0.3f);
    ExpectPositions(world.DebugZ(), {0, 1, 2, 3});
    ExpectPositions(world.RowPositions(4), {0, 1, 2, 3});
    EXPECT_EQ(world.TrianglesWritten(), 6);
    EXPECT_EQ(world.ribbon->oldTo, 0.3f);
    EXPECT_EQ(world.ribbon->lastIndex, 6);
    // And it grows on from there.
    world.ribbon->to = 0.5f;
    world.ribbon->RegenerateMesh();
    ExpectPositions(world.DebugZ(), {4, 5});
    EXPECT_EQ(world.ribbon->oldTo, 0.5f);
}

TEST(LimitedSplineMeshGenerator, WholePositionsStandAtThePathsEnd) {
    EXPECT_EQ(LimitedSplineMeshGenerator::WrapPosition(1.0f), 1.0f);
    EXPECT_EQ(LimitedSplineMeshGenerator::WrapPosition(2.0f), 1.0f);
    EXPECT_EQ(LimitedSplineMeshGenerator::WrapPosition(0.0f), 0.0f);
    EXPECT_NEAR(LimitedSplineMeshGenerator::WrapPosition(1.25f), 0.25f, 1e-6f);
    EXPECT_NEAR(LimitedSplineMeshGenerator::WrapPosition(-0.01f), 0.99f, 1e-6f);
}

TEST(LimitedSplineMeshGenerator, WithoutALengthTableItReportsAndKeepsItsMesh) {
    RibbonWorld world(FixtureLevel::StraightPath(10.0f));
    world.Build(0.0f, 0.35f);
    const auto version = world.ribbon->mesh->Version();
    world.path->FromJson(FixtureLevel::StraightPath(10.0f));
    testsupport::LogCapture log;
    world.Build(0.0f, 0.9f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error,
                        "Arc distances are not calculated! Select level and click [Update Level]"),
              1);
    EXPECT_EQ(world.ribbon->mesh->Version(), version);
}

TEST(LimitedSplineMeshGenerator, ItsFirstBuildWithEqualEndsAddsNothing) {
    RibbonWorld world(FixtureLevel::StraightPath(10.0f));
    world.ribbon->from = 0.4f;
    world.ribbon->to = 0.4f;
    world.engine.Frame();
    EXPECT_EQ(world.ribbon->mesh, nullptr);
    EXPECT_LT(world.ribbon->oldTo, 0.0f);
}

TEST(LimitedSplineMeshGenerator, GrowingRibbonKeepsItsBuffersOnceTheyHaveTheirSize) {
    RibbonWorld world(FixtureLevel::StraightPath(300.0f), 0.5f);
    world.Build(0.0f, 0.01f);
    const glm::vec3* vertexData = world.ribbon->vertices.data();
    const std::uint32_t* indexData = world.ribbon->triangles.data();
    const glm::vec3* meshData = world.ribbon->mesh->Positions().data();
    // A boat at 8 units a second, one update every 0.02 s step, to the river's end.
    for (float to = 0.01f; to <= 1.0f; to += 8.0f * 0.02f / 300.0f) {
        world.ribbon->to = to;
        world.ribbon->RegenerateMesh();
    }
    EXPECT_GT(world.ribbon->oldTo, 0.99f);
    EXPECT_EQ(world.ribbon->vertices.data(), vertexData);
    EXPECT_EQ(world.ribbon->triangles.data(), indexData);
    EXPECT_EQ(world.ribbon->mesh->Positions().data(), meshData);
}
