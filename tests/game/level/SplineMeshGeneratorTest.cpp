/*
 * Checks the mesh strip that a generator lays along a river spline. Each row across the river
 * contributes one centre point and two vertices, right edge before left, and each pair of
 * neighbouring rows is joined by two triangles. The tests set up a small world, rebuild the mesh,
 * usually by calling RegenerateMesh() directly, and read the generator's public buffers. They
 * cover row counts, the frame of the vertices, tight bends, and input from which no mesh can be
 * built.
 */
#include "game/level/SplineMeshGenerator.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/LevelLayout.h"
#include "game/path/BezierSpline.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using game::SplineMeshGenerator;
using testsupport::FixtureLevel;

namespace {

// A level root holding a river and one generator object beside it, as level data lays them out.
struct MeshWorld {
    explicit MeshWorld(const nlohmann::json& river, float radius = 2.0f, float accuracy = 1.0f,
                       bool withTable = true) {
        level = &engine.ActiveScene().CreateObject("MeshLevel");
        path = &level->CreateChild("River").AddComponent<game::BezierSpline>();
        path->FromJson(river);
        // Must follow FromJson, which drops the length table. Passing false for withTable leaves
        // the spline without one, the case in which the generator builds nothing.
        if (withTable) path->CalculateArcLenghts(5 * path->ControlPointCount());
        generator = &level->CreateChild("Water").AddComponent<SplineMeshGenerator>();
        generator->path = path;
        generator->radius = radius;
        generator->accuracy = accuracy;
    }
    // One centre point is stored per row, so this is also half the number of vertices in use.
    int Rows() const { return static_cast<int>(generator->debugPoints.size()); }

    // Holds the scene that the pointers below point into; they own nothing and are valid only
    // while this engine lives.
    engine::Engine engine{true};
    engine::SceneObject* level = nullptr;
    game::BezierSpline* path = nullptr;
    SplineMeshGenerator* generator = nullptr;
};

void ExpectVec(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Triangles with area whose face does not point up.
int FacesNotUp(const engine::Mesh& mesh) {
    int count = 0;
    const auto& p = mesh.Positions();
    const auto& t = mesh.Triangles();
    // Testing i + 2 against the size keeps all three reads in range and avoids unsigned
    // wrap-around on an empty buffer.
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        // The winding decides the sign. For (2,0,0), (-2,0,0), (2,0,1) the edges are (-4,0,0) and
        // (0,0,1), and their cross product is (0,4,0), which points up.
        const glm::vec3 n = glm::cross(p[t[i + 1]] - p[t[i]], p[t[i + 2]] - p[t[i]]);
        // The length is twice the triangle's area, so collapsed triangles are skipped instead of
        // counted as folded. A vertical face with area does count.
        if (glm::length(n) > 1e-6f && n.y <= 0.0f) ++count;
    }
    return count;
}

} // namespace

TEST(SplineMeshGenerator, RiverOfTenWithAccuracyOneHasElevenRows) {
    MeshWorld world(FixtureLevel::StraightPath(10.0f));
    world.engine.Frame(); // builds before its first frame
    // Length 10 at a spacing of 1 gives 10 steps and so 11 rows. That makes 22 vertices, and 10
    // quads of 6 indices make 60.
    ASSERT_EQ(world.Rows(), 11);
    EXPECT_EQ(world.generator->vertices.size(), 22u);
    EXPECT_EQ(world.generator->triangles.size(), 60u);
    for (int k = 0; k < 11; ++k) {
        SCOPED_TRACE(k);
        const float z = static_cast<float>(k);
        ExpectVec(world.generator->debugPoints[static_cast<std::size_t>(k)], {0, 0, z});
        // Right of travel along +z is +x.
        ExpectVec(world.generator->vertices[static_cast<std::size_t>(2 * k)], {2, 0, z});
        ExpectVec(world.generator->vertices[static_cast<std::size_t>(2 * k + 1)], {-2, 0, z});
    }
    const std::vector<std::uint32_t> firstQuad = {0, 1, 2, 1, 3, 2};
    EXPECT_EQ(std::vector<std::uint32_t>(world.generator->triangles.begin(),
                                         world.generator->triangles.begin() + 6),
              firstQuad);
    // The last quad starts at vertex 18 and is written 18, 19, 20, 19, 21, 20.
    EXPECT_EQ(world.generator->triangles[59], 20u);

    // Drawn through the object's renderer, which SetMesh added, with the whole buffers and no normals.
    const auto* renderer = world.generator->Object().GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->mesh, world.generator->mesh);
    EXPECT_EQ(world.generator->mesh->Positions(), world.generator->vertices);
    EXPECT_EQ(world.generator->mesh->Triangles(), world.generator->triangles);
    EXPECT_TRUE(world.generator->mesh->Normals().empty());
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(world.generator->mesh->name.rfind("Path", 0), 0u);
    EXPECT_TRUE(world.generator->mesh->IsValid());
}

TEST(SplineMeshGenerator, BuffersGrowForTheRowThatRoundingAdds) {
    // Twelve steps of 1/12 in floats fall just short of 1, so a row lands just before the end and one more
    // at the end: 14 rows where 13 were counted.
    MeshWorld world(FixtureLevel::StraightPath(12.0f));
    // The row count below depends on how 1/12 rounds, so the length is confirmed first.
    ASSERT_FLOAT_EQ(world.path->GetAccurateDistance(), 12.0f);
    world.generator->RegenerateMesh();
    ASSERT_EQ(world.Rows(), 14);
    EXPECT_EQ(world.generator->vertices.size(), 28u);
    // Fourteen rows have 13 gaps of 6 indices. The last quad starts at vertex 24, so its closing
    // index is 26.
    EXPECT_EQ(world.generator->triangles.size(), 78u);
    ExpectVec(world.generator->debugPoints.back(), {0, 0, 12});
    EXPECT_EQ(world.generator->triangles[77], 26u);
}

TEST(SplineMeshGenerator, RowsStandInTheParentsFrameAndTheObjectOffsetsTheDrawing) {
    MeshWorld world(FixtureLevel::StraightPath(10.0f));
    world.level->transform.SetLocalPosition({100, 0, 50});
    world.path->CalculateArcLenghts(20);
    world.generator->Object().transform.SetLocalPosition({0, -0.05f, 0});
    world.generator->RegenerateMesh();
    // Neither the level's shift of (100, 0, 50) nor the object's own -0.05 appears in the
    // vertices. Baking either one in would apply it twice when the object's transform is used for
    // drawing.
    ExpectVec(world.generator->vertices[0], {2, 0, 0});
    ExpectVec(world.generator->debugPoints[10], {0, 0, 10});
}

TEST(SplineMeshGenerator, AFlatWindingRiverFacesUpEverywhere) {
    for (const float radius : {0.5f, 2.0f, 4.0f}) {
        SCOPED_TRACE(radius);
        testsupport::LogCapture log;
        MeshWorld world(FixtureLevel::Winding().river, radius, 0.5f);
        world.generator->RegenerateMesh();
        ASSERT_GT(world.Rows(), 100);
        EXPECT_EQ(FacesNotUp(*world.generator->mesh), 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "pinched"), 0);
    }
}

TEST(SplineMeshGenerator, ABendTighterThanTheHalfWidthIsPinchedInsteadOfFolded) {
    // A quarter turn of radius 2 between two straights: a layer 3 wide on each side would turn its inner
    // edge back over itself.
    const float k = 0.5522847f * 2.0f;
    // Ten points form three cubic segments that share their end points: a straight to (0, 0, 8),
    // the bend to (2, 0, 10), and a straight to (12, 0, 10).
    const nlohmann::json hairpin = FixtureLevel::Path({{0, 0, 0},
                                                       {0, 0, 3},
                                                       {0, 0, 6},
                                                       {0, 0, 8},
                                                       {0, 0, 8 + k},
                                                       {2 - k, 0, 10},
                                                       {2, 0, 10},
                                                       {5, 0, 10},
                                                       {8, 0, 10},
                                                       {12, 0, 10}});
    testsupport::LogCapture log;
    MeshWorld world(hairpin, 3.0f, 0.25f);
    // The expected warning quotes the level's name, so the root gets a known one.
    world.level->name = "HairpinLevel";
    world.level->AddComponent<game::LevelLayout>();
    world.generator->RegenerateMesh();
    EXPECT_EQ(FacesNotUp(*world.generator->mesh), 0);
    // The second build meets the same bend again, yet the count below stays at one: the warning
    // must not repeat on each rebuild.
    world.generator->RegenerateMesh();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Level HairpinLevel: Water is wider (half-width 3)"), 1)
        << log.Dump();
    // The outer edge keeps its width; only the inner one is held.
    ExpectVec(world.generator->vertices[0], {3, 0, 0});
    // The last vertex is the left edge of the last row. Travel there is along +x, so left is +z,
    // and half-width 3 takes (12, 0, 10) to (12, 0, 13).
    ExpectVec(world.generator->vertices[static_cast<std::size_t>(2 * world.Rows() - 1)], {12, 0, 13}, 1e-3f);
}

TEST(SplineMeshGenerator, AnEvenBendTighterThanTheHalfWidthDrawsItsInnerEdgeInSmoothly) {
    // A quarter turn of radius 4 under a layer 5 wide on each side: the inner edge keeps inside the bend's
    // centre row by row, so no row is pinched onto the one before and nothing is reported.
    const float k = 0.5522847f * 4.0f;
    // The bend runs from (0, 0, 8) to (4, 0, 12) around (4, 0, 8). At full half-width 5 the inner
    // edge would overshoot that centre by 1.
    const nlohmann::json bend = FixtureLevel::Path({{0, 0, 0},
                                                    {0, 0, 3},
                                                    {0, 0, 6},
                                                    {0, 0, 8},
                                                    {0, 0, 8 + k},
                                                    {4 - k, 0, 12},
                                                    {4, 0, 12},
                                                    {7, 0, 12},
                                                    {10, 0, 12},
                                                    {14, 0, 12}});
    testsupport::LogCapture log;
    MeshWorld world(bend, 5.0f, 0.25f);
    world.generator->RegenerateMesh();
    EXPECT_EQ(FacesNotUp(*world.generator->mesh), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "pinched"), 0) << log.Dump();
    const auto& v = world.generator->vertices;
    // Each vertex is compared with the one on the same side a row earlier, two places back in the
    // buffer. Row 0 has no predecessor, so the loop starts at 1.
    for (int row = 1; row < world.Rows(); ++row) {
        const auto i = static_cast<std::size_t>(2 * row);
        EXPECT_GT(glm::length(v[i] - v[i - 2]), 1e-4f) << "right edge reused at row " << row;
        EXPECT_GT(glm::length(v[i + 1] - v[i - 1]), 1e-4f) << "left edge reused at row " << row;
    }
}

TEST(SplineMeshGenerator, WithoutALengthTableTheMeshStaysAsItWas) {
    testsupport::LogCapture log;
    MeshWorld world(FixtureLevel::StraightPath(10.0f), 2.0f, 1.0f, false);
    world.generator->RegenerateMesh();
    EXPECT_EQ(world.generator->mesh, nullptr);
    EXPECT_TRUE(world.generator->vertices.empty());
    world.path->CalculateArcLenghts(20);
    world.generator->RegenerateMesh();
    // An unchanged version after the next call shows the mesh was not written again, which
    // comparing contents alone could not tell.
    const auto version = world.generator->mesh->Version();
    world.path->FromJson(FixtureLevel::StraightPath(4.0f)); // drops the table
    world.generator->RegenerateMesh();
    EXPECT_EQ(world.generator->mesh->Version(), version);
    // Still the rows of the 10-unit river, although the path now describes one of 4 units.
    EXPECT_EQ(world.Rows(), 11);
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

TEST(SplineMeshGenerator, AStepOfOneAndAHalfOrMoreGivesOneRowAndNoTriangles) {
    // One unit of spacing on a river of 0.6 is a step of about 1.67 times the whole path, past the
    // limit of 1.5, so only the row at the start remains.
    MeshWorld world(FixtureLevel::StraightPath(0.6f));
    world.generator->RegenerateMesh();
    EXPECT_EQ(world.Rows(), 1);
    // The index buffer holds only zero triples, which draw nothing.
    for (const std::uint32_t index : world.generator->mesh->Triangles())
        EXPECT_EQ(index, 0u);
    ExpectVec(world.generator->vertices[0], {2, 0, 0});
}

TEST(SplineMeshGenerator, AnUnusableAccuracyIsReportedOnceAndBuildsNothing) {
    // NaN fails every ordered comparison, so a plain test for zero or less would let it through.
    // The value 1e-7 is positive but would ask for about 3 billion rows on 300 units, more than a
    // 32-bit int can count.
    for (const float accuracy : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 1e-7f}) {
        SCOPED_TRACE(accuracy);
        testsupport::LogCapture log;
        MeshWorld world(FixtureLevel::StraightPath(300.0f), 2.0f, accuracy);
        world.generator->RegenerateMesh();
        // Repeated to show that the error is logged once per generator, not once per attempt; each
        // accuracy gets its own world and capture.
        world.generator->RegenerateMesh();
        EXPECT_EQ(world.generator->mesh, nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "Water cannot be built with accuracy"), 1) << log.Dump();
    }
}
