/*
 * Drives a boat over the finish line and checks that the arch vanishes and a short burst of
 * particles takes its place.
 */
#include "game/level/FinishCheckers.h"

#include "engine/render/ParticleSystem.h"
#include "game/path/BezierSpline.h"
#include "tests/game/level/FinishWorld.h"

#include <gtest/gtest.h>

using finishtest::FinishWorld;

TEST(FinishCheckers, TheFinishLineSwapsTheArchForABurstOfParticles) {
    FinishWorld world;
    world.StartFast();
    game::FinishCheckers& checkers = world.Checkers();
    ASSERT_NE(checkers.model, nullptr);
    ASSERT_NE(checkers.particles, nullptr);
    EXPECT_TRUE(checkers.model->ActiveSelf());
    EXPECT_FALSE(checkers.particles->ActiveSelf());
    const glm::vec3 finishLine =
        world.Level().path->GetAccuratePoint(world.Level().GetNormalizedFinishDistance());
    EXPECT_NEAR(glm::distance(checkers.GetTransform().Position(), finishLine), 0.0f, 1e-3f)
        << "the arch stands on the finish line";

    world.boat->accelerating = true;
    ASSERT_TRUE(world.RunUntil([&] { return world.boat->finished; }, 60 * 30));
    // RunUntil stops as soon as the boat counts as finished; one more frame gives the checkers
    // time to react whatever the update order.
    world.Frames(1);
    EXPECT_FALSE(checkers.model->ActiveSelf());
    EXPECT_TRUE(checkers.particles->ActiveSelf());
    auto* burst = checkers.particles->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(burst, nullptr);
    EXPECT_GT(burst->ParticleCount(), 0);
    // A looping system would still have live particles after three seconds, so a count of zero
    // shows that the burst does not repeat.
    world.Frames(60 * 3);
    EXPECT_EQ(burst->ParticleCount(), 0) << "one burst, then it is over";
}
