// The track ribbon is rebuilt on every driving update of the boat; once its buffers have their size that
// must not touch the heap. This program links the allocation counter, which counts every allocation.
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/LimitedSplineMeshGenerator.h"
#include "game/level/SplineMeshGenerator.h"
#include "game/path/BezierSpline.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

nlohmann::json StraightRiver(float length) {
    return {{"points", {{0, 0, 0}, {0, 0, length / 3}, {0, 0, 2 * length / 3}, {0, 0, length}}},
            {"modes", {0, 0}},
            {"loop", false}};
}

} // namespace

TEST(TrackRibbon, RegeneratesWithoutAllocatingOnceGrown) {
    engine::Engine engine{true};
    engine::SceneObject& level = engine.ActiveScene().CreateObject("Level");
    auto& river = level.CreateChild("River").AddComponent<game::BezierSpline>();
    ASSERT_TRUE(river.FromJson(StraightRiver(300.0f)));
    river.CalculateArcLenghts(20);
    engine::SceneObject& holder = level.CreateChild("Track");
    holder.AddComponent<engine::MeshRenderer>();
    auto& track = holder.AddComponent<game::LimitedSplineMeshGenerator>();
    track.path = &river;
    track.radius = 0.7f;
    track.accuracy = 0.5f;
    track.from = 0.0f;
    track.to = 0.01f;
    track.RegenerateMesh(); // the first build sizes the buffers

    // A boat at 8 units a second to the river's end, one update per 0.02 s physics step.
    const std::int64_t before = testsupport::AllocationCount();
    int updates = 0;
    for (float to = 0.01f; to <= 1.0f; to += 8.0f * 0.02f / 300.0f, ++updates) {
        track.to = to;
        track.RegenerateMesh();
    }
    const std::int64_t allocations = testsupport::AllocationCount() - before;
    EXPECT_GT(updates, 1800);
    EXPECT_GT(track.oldTo, 0.99f);
    EXPECT_EQ(allocations, 0);

    // A full rebuild of the whole river after the first one allocates nothing either.
    auto& water = level.CreateChild("Water").AddComponent<game::SplineMeshGenerator>();
    water.path = &river;
    water.RegenerateMesh();
    const std::int64_t beforeRebuild = testsupport::AllocationCount();
    water.RegenerateMesh();
    EXPECT_EQ(testsupport::AllocationCount() - beforeRebuild, 0);
}
