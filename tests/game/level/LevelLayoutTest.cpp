#include "game/level/LevelLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/math/SpaceMath.h"
#include "game/boat/Boat.h"
#include "game/campaign/LevelController.h"
#include "game/level/LimitedSplineMeshGenerator.h"
#include "game/level/RiverMeshes.h"
#include "game/level/SharedMaterials.h"
#include "game/level/SplineMeshGenerator.h"
#include "game/path/BezierSpline.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LogCapture.h"

#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using testsupport::FixtureLevel;
using testsupport::GameFixture;

namespace {

// A game on one level; the level is loaded and the boat spawned when this returns.
struct LevelGame {
    explicit LevelGame(const FixtureLevel& level, bool withTrash = true) {
        if (!withTrash) world.trashPrefabs.clear();
        world.mainLevels.levels = {level.MakeTemplate()};
        world.Start();
        layout = world.levelController->currentLevel;
    }
    engine::SceneObject& Child(const char* name) const { return *layout->Object().Find(name); }
    GameFixture world;
    game::LevelLayout* layout = nullptr;
};

// The default river layers and a track ribbon below "Visual", and a ribbon on the finish circle below its
// holder, as level data lays them out.
FixtureLevel WithRiverMeshes(FixtureLevel level) {
    auto materials = std::make_shared<game::SharedMaterials>();
    level.decorate = [materials](engine::SceneObject& root, game::LevelLayout& layout) {
        engine::SceneObject& visual = *root.Find("Visual");
        game::RiverMeshes::AddLayers(visual, *layout.path, game::RiverMeshes::DefaultLayers(), *materials);
        game::RiverMeshes::AddTrack(visual, *layout.path, *materials);
        game::RiverMeshes::AddTrack(*layout.finishPath->Object().Parent(), *layout.finishPath, *materials);
        // A layer switched off in the data is left alone.
        engine::SceneObject& spare = root.CreateChild("SpareLayer");
        spare.AddComponent<game::SplineMeshGenerator>().path = layout.path;
        spare.SetActive(false);
    };
    return level;
}

FixtureLevel StraightWithCircle(float riverLength, nlohmann::json circle) {
    FixtureLevel level = FixtureLevel::Straight(riverLength);
    level.finishCircle = std::move(circle);
    return level;
}

void ExpectVec(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

TEST(LevelLayout, SpawnAndFinishFractionsComeFromTheRiversLength) {
    struct Case {
        float length;
        float spawn;
        float finish;
    };
    for (const Case c : {Case{40.0f, 0.1f, 0.85f}, Case{4.0f, 1.0f, -0.5f}, Case{12.0f, 1.0f / 3.0f, 0.5f}}) {
        SCOPED_TRACE("river of " + std::to_string(c.length));
        LevelGame game(FixtureLevel::Straight(c.length), false);
        EXPECT_FLOAT_EQ(game.layout->GetSpawnProgress(), c.spawn);
        EXPECT_FLOAT_EQ(game.layout->GetNormalizedFinishDistance(), c.finish);
        EXPECT_FLOAT_EQ(game.world.boat->progressOnPath, c.spawn);
    }
}

TEST(LevelLayout, LengthRoundsHalvesToTheEvenNumber) {
    struct Case {
        float river;
        float rounded;
    };
    for (const Case c : {Case{10.5f, 10.0f}, Case{11.5f, 12.0f}, Case{10.4f, 10.0f}, Case{10.6f, 11.0f},
                         Case{40.0f, 40.0f}}) {
        SCOPED_TRACE("river of " + std::to_string(c.river));
        LevelGame game(FixtureLevel::Straight(c.river), false);
        ASSERT_FLOAT_EQ(game.layout->path->GetAccurateDistance(), c.river);
        EXPECT_EQ(game.layout->length, c.rounded);
    }
}

TEST(LevelLayout, SetupBuildsBothTablesFromFiveSegmentsPerControlPoint) {
    testsupport::LogCapture log;
    LevelGame game(FixtureLevel::Winding(), false);
    EXPECT_EQ(game.layout->path->GetArcDistances().size(), 5u * 13u + 1u);
    EXPECT_EQ(game.layout->finishPath->GetArcDistances().size(), 5u * 13u + 1u);
    EXPECT_EQ(log.Count("<color=orange>[Levels] </color>Level WindingLevel setup."), 1);
}

TEST(LevelLayout, MarkersFollowTheRiversGeometry) {
    LevelGame game(FixtureLevel::Winding(), false);
    game::BezierSpline& river = *game.layout->path;
    const engine::Transform& start = game.Child("Start").transform;
    ExpectVec(start.Position(), {0, 0, 0});
    ExpectVec(start.Forward(), {0, 0, 1});
    const engine::Transform& finish = game.Child("Finish").transform;
    const float f = game.layout->GetNormalizedFinishDistance();
    ExpectVec(finish.Position(), river.GetAccuratePoint(f));
    ExpectVec(finish.Forward(), river.GetAccurateDirection(f));
    // The river ends at (20, 0, 50) heading +Z; the circle's marker sits 5.07 to its right, unturned.
    const engine::Transform& circle = game.Child("FinishCircle").transform;
    ExpectVec(circle.Position(), {25.07f, 0, 50});
    EXPECT_FLOAT_EQ(engine::math::Angle(circle.Rotation(), glm::quat(1, 0, 0, 0)), 0.0f);
    // So the circle of radius 5.07 starts where the river ends.
    ExpectVec(game.layout->finishPath->GetAccuratePoint(0.0f), {20, 0, 50});
}

TEST(LevelLayout, ALevelWithoutAStartMarkerStillSetsUp) {
    FixtureLevel level = FixtureLevel::Winding();
    level.withStart = false;
    LevelGame game(level, false);
    EXPECT_EQ(game.layout->start, nullptr);
    EXPECT_NE(game.layout->finish, nullptr);
    EXPECT_EQ(game.world.boat->path, game.layout->path);
}

TEST(LevelLayout, TrashLiesEveryDensityUnitFromTheFirstFractionAndOnceAtTheEnd) {
    // A river of 10.5 and a closed circle of 7.5, both straight-sided so their lengths are exact.
    LevelGame game(StraightWithCircle(10.5f, FixtureLevel::RectanglePath(2.5f, 1.25f)));
    const std::vector<engine::SceneObject*>& items = game.Child("Trash").Children();
    ASSERT_EQ(items.size(), 8u + 9u);
    // River items, in placement order, at 4, 5, ... 10 and 10.5 units, up to 0.5 to either side.
    const std::vector<float> riverAt = {4, 5, 6, 7, 8, 9, 10, 10.5f};
    for (std::size_t i = 0; i < riverAt.size(); ++i) {
        SCOPED_TRACE("river item " + std::to_string(i));
        const glm::vec3 at = items[i]->transform.Position();
        EXPECT_NEAR(at.z, riverAt[i], 1e-4f);
        EXPECT_LE(std::abs(at.x), game::LevelLayout::MAX_OFFSET + 1e-5f);
        EXPECT_EQ(items[i]->name, "Trash");
    }
    // Circle items at 0, 1, ... 7 units along it and at 7.5, which is where it started.
    game::BezierSpline& circle = *game.layout->finishPath;
    for (std::size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE("circle item " + std::to_string(i));
        const float along = std::min(static_cast<float>(i), 7.5f) / 7.5f;
        const glm::vec3 expected = circle.GetAccuratePoint(i == 8 ? 1.0f : along);
        EXPECT_LE(glm::distance(items[8 + i]->transform.Position(), expected),
                  game::LevelLayout::MAX_OFFSET + 1e-4f);
    }
}

TEST(LevelLayout, ARiverTooShortForItsSpawnPointStillGetsItsItemAtTheEnd) {
    // Spawn fraction 1 (a river of 4): one item, at the end; the circle gets its own.
    LevelGame game(StraightWithCircle(4.0f, FixtureLevel::RectanglePath(2.5f, 1.25f)));
    EXPECT_EQ(game.Child("Trash").Children().size(), 1u + 9u);
}

TEST(LevelLayout, TrashPlacementFollowsTheSeed) {
    auto positions = [](unsigned seed) {
        GameFixture world;
        world.seed = seed;
        world.mainLevels.levels = {FixtureLevel::Winding().MakeTemplate()};
        world.Start();
        std::vector<glm::vec3> out;
        for (engine::SceneObject* item :
             world.levelController->currentLevel->Object().Find("Trash")->Children())
            out.push_back(item->transform.Position());
        return out;
    };
    EXPECT_EQ(positions(3), positions(3));
    EXPECT_NE(positions(3), positions(4));
}

TEST(LevelLayout, SpawningTrashAgainReplacesTheOldItems) {
    LevelGame game(StraightWithCircle(10.5f, FixtureLevel::RectanglePath(2.5f, 1.25f)));
    game.layout->SpawnTrash();
    game.world.Frames(1);
    EXPECT_EQ(game.world.LiveTrashCount(), 17);
}

// The spacing steps the placement forward; zero would place the first item for ever.
TEST(LevelLayout, ANonPositiveTrashDensityPlacesNoTrashInsteadOfLoopingForever) {
    for (const float density : {0.0f, -1.0f}) {
        SCOPED_TRACE("density " + std::to_string(density));
        testsupport::LogCapture log;
        GameFixture world;
        world.trashDensity = density;
        world.mainLevels.levels = {FixtureLevel::Straight(10.5f).MakeTemplate()};
        world.Start();
        EXPECT_EQ(world.LiveTrashCount(), 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "trashDensity"), 1);
        EXPECT_EQ(world.boat->path, world.levelController->currentLevel->path);
    }
}

TEST(LevelLayout, TheTrackRunsFromTheCircleEntryToTheBoatAndPastOneAfterTheCirclesStart) {
    // The circle starts half way round from the river's end, so the entry is at fraction 0.5.
    FixtureLevel level = FixtureLevel::Winding();
    level.finishCircle = FixtureLevel::CirclePath(5.07f, 2);
    LevelGame game(level, false);
    game::Boat& boat = *game.world.boat;
    boat.maxSpeed = 5.0f;
    boat.acceleration = 100.0f;
    boat.accelerating = true;

    game.world.Steps(3);
    EXPECT_FLOAT_EQ(game.layout->trackTo, boat.progressOnPath);

    // Close to the end, with a few steps left on the river so the body is where the progress says.
    boat.progressOnPath = 0.99f;
    boat.finished = true;
    ASSERT_TRUE(game.world.RunUntil([&] { return boat.isOnFinishCircle; }, 60));
    EXPECT_FLOAT_EQ(boat.startFinishCircleProgress, 0.49f);
    EXPECT_FLOAT_EQ(game.layout->trackFrom, 0.49f);
    EXPECT_FLOAT_EQ(game.layout->trackTo, boat.progressOnPath);

    ASSERT_TRUE(game.world.RunUntil([&] { return boat.progressOnPath < 0.2f; }, 60 * 10));
    EXPECT_FLOAT_EQ(game.layout->trackTo, boat.progressOnPath + 1.0f);
    EXPECT_GT(game.layout->trackTo, 1.0f);

    ASSERT_TRUE(game.world.RunUntil([&] { return boat.completedFinishCircle; }, 60 * 10));
    game.world.Steps(1);
    EXPECT_TRUE(game.layout->fullCompleteCircle);
    EXPECT_EQ(game.layout->trackFrom, 0.0f);
    EXPECT_EQ(game.layout->trackTo, 1.0f);
    // Complete: the span no longer follows the boat.
    game.world.Steps(5);
    EXPECT_EQ(game.layout->trackTo, 1.0f);
}

TEST(LevelLayout, UpdateMeshesRebuildsEveryActiveRiverMeshBelowTheLevel) {
    LevelGame game(WithRiverMeshes(FixtureLevel::Winding()), false);
    std::vector<game::SplineMeshGenerator*> layers;
    game.Child("Visual").GetComponentsInChildren(layers);
    ASSERT_EQ(layers.size(), 4u); // water, banks, ground and the track
    for (game::SplineMeshGenerator* layer : layers) {
        SCOPED_TRACE(layer->Object().name);
        if (dynamic_cast<game::LimitedSplineMeshGenerator*>(layer)) continue;
        ASSERT_NE(layer->mesh, nullptr);
        EXPECT_EQ(layer->debugPoints.size(),
                  static_cast<std::size_t>(std::ceil(game.layout->path->GetAccurateDistance())) + 1);
    }
    // An edit of a layer shows after the next update.
    game::SplineMeshGenerator& water = *layers[0];
    water.radius = 1.0f;
    game.layout->UpdateMeshes();
    EXPECT_NEAR(glm::distance(water.vertices[0], water.vertices[1]), 2.0f, 1e-4f);
    EXPECT_EQ(game.Child("SpareLayer").GetComponent<game::SplineMeshGenerator>()->mesh, nullptr);
}

TEST(LevelLayout, TheTrackRibbonGrowsBehindTheBoatOnTheRiverAndAcrossTheCirclesStart) {
    FixtureLevel level = WithRiverMeshes(FixtureLevel::Winding());
    level.finishCircle = FixtureLevel::CirclePath(5.07f, 2);
    LevelGame game(level, false);
    game::Boat& boat = *game.world.boat;
    auto& river = *game.Child("Visual").GetComponentInChildren<game::LimitedSplineMeshGenerator>();
    auto& circle = *game.Child("FinishCircle").GetComponentInChildren<game::LimitedSplineMeshGenerator>();
    boat.maxSpeed = 5.0f;
    boat.acceleration = 100.0f;
    boat.accelerating = true;

    game.world.Steps(40);
    const float riverStep = river.accuracy / game.layout->path->GetAccurateDistance();
    EXPECT_EQ(river.to, boat.progressOnPath);
    EXPECT_NEAR(river.oldTo, boat.progressOnPath, riverStep);
    // The last row stands under the boat, or less than a row behind it.
    const glm::vec3 last = river.Object().Parent()->transform.TransformPoint(river.debugPoints.back());
    EXPECT_LT(glm::distance(last, game.world.BoatPosition()), river.accuracy);
    EXPECT_GT(river.mesh->TriangleCount(), 0u);
    EXPECT_EQ(circle.mesh, nullptr);

    boat.progressOnPath = 0.99f;
    boat.finished = true;
    ASSERT_TRUE(game.world.RunUntil([&] { return boat.isOnFinishCircle; }, 60));
    ASSERT_TRUE(game.world.RunUntil([&] { return boat.progressOnPath > 0.05f && boat.progressOnPath < 0.2f; },
                                    60 * 10));
    EXPECT_FLOAT_EQ(circle.to, boat.progressOnPath + 1.0f);
    EXPECT_GT(circle.oldTo, 1.0f);
    // Its newest rows have crossed the circle's start and follow the boat; rows stand in the frame of the
    // ribbon's parent, the circle's holder.
    const glm::vec3 newest = circle.Object().Parent()->transform.TransformPoint(circle.debugPoints.back());
    EXPECT_LT(glm::distance(newest, game.world.BoatPosition()), circle.accuracy);

    ASSERT_TRUE(game.world.RunUntil([&] { return boat.completedFinishCircle; }, 60 * 10));
    game.world.Steps(1);
    EXPECT_EQ(circle.from, 0.0f);
    EXPECT_EQ(circle.to, 1.0f);
    // The whole circle, rebuilt rather than folded back across it from where the lap ended: rows one
    // accuracy apart all the way round.
    ASSERT_GE(static_cast<float>(circle.debugPoints.size()) * circle.accuracy,
              game.layout->finishPath->GetAccurateDistance());
    for (std::size_t k = 1; k < circle.debugPoints.size(); ++k)
        EXPECT_LE(glm::distance(circle.debugPoints[k - 1], circle.debugPoints[k]), circle.accuracy * 1.01f)
            << k;
    const auto version = circle.mesh->Version();
    game.world.Steps(5);
    EXPECT_EQ(circle.mesh->Version(), version);
}

TEST(LevelLayout, AddFinishPointsBendsANewCurveToTheLeftOfTheRiversEnd) {
    LevelGame game(FixtureLevel::Straight(10.0f), false);
    game::BezierSpline& river = *game.layout->path;
    game.layout->AddFinishPoints();
    ASSERT_EQ(river.ControlPointCount(), 7);
    // The end heads +Z, so left is -X.
    ExpectVec(river.GetControlPoint(4), {0, 0, 11.5f});
    ExpectVec(river.GetControlPoint(5), {-0.8f, 0, 10.0f + 1.65f * 1.5f});
    ExpectVec(river.GetControlPoint(6), {-2.0f, 0, 13.0f});
    EXPECT_EQ(river.GetArcDistances().size(), 5u * 7u + 1u);
    EXPECT_GT(game.layout->length, 12.0f);
    // Recreating drops that curve and adds a fresh one from the old end.
    game.layout->RecreateFinishPoints();
    ASSERT_EQ(river.ControlPointCount(), 7);
    ExpectVec(river.GetControlPoint(6), {-2.0f, 0, 13.0f});
}
