#include "tools/levelgen/CoursePlanner.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/level/ObstacleKind.h"
#include "game/level/ObstacleKinds.h"
#include "game/path/BezierSpline.h"
#include "tools/levelgen/RiverGenerator.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

// A kind beside the line with a drawn reach is one the generator stands beside the line: a kind added to the
// rows but left out of the planner's draw, or left unreachable by it, would never reach a level. The log has
// no reach: a trunk across the stream leaves no room beside the line.
TEST(CoursePlanner, EveryKindBesideTheLineWithAReachIsDrawnBesideIt) {
    std::set<std::string> expected;
    for (const game::ObstacleKind& kind : game::ObstacleKinds::All())
        if (kind.crossing == game::ObstacleKind::Crossing::None && kind.reach > 0.0)
            expected.insert(std::string(kind.name));

    engine::Engine engine(true);
    std::set<std::string> drawn;
    levelgen::CourseParams params;
    params.statics = 12;
    for (const std::uint32_t seed : {11u, 12u, 13u}) {
        SCOPED_TRACE(seed);
        const std::optional<levelgen::GeneratedRiver> river =
            levelgen::RiverGenerator::Generate("statics", seed, levelgen::RiverParams{.length = 300.0});
        ASSERT_TRUE(river);
        engine::SceneObject& holder = engine.ActiveScene().CreateObject("River");
        auto& spline = holder.AddComponent<game::BezierSpline>();
        spline.FromJson(river->level.river, "statics: river");
        spline.CalculateArcLenghts(5 * spline.ControlPointCount());
        const std::optional<levelgen::PlannedCourse> course =
            levelgen::CoursePlanner::Plan("statics", seed, params, spline, levelgen::BoatMotion{});
        ASSERT_TRUE(course);
        EXPECT_EQ(course->obstacles.size(), 12u);
        for (const game::LevelFile::PlacedObstacle& placed : course->obstacles)
            drawn.insert(placed.params.type);
        holder.Destroy();
        engine.RunFrames(1);
    }
    EXPECT_EQ(drawn, expected);
}
