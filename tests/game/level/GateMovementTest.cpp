#include "game/level/GateMovement.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/SpaceMath.h"
#include "engine/tween/TweenManager.h"
#include "game/level/Obstacle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using game::GateMovement;

namespace {

struct GateWorld {
    explicit GateWorld(float delay = 0.0f) {
        engine.BeginBatch();
        engine::SceneObject& root = engine.ActiveScene().CreateObject("Gate");
        obstacle = &root.AddComponent<game::Obstacle>();
        door = &root.CreateChild("LeftDoor");
        gate = &door->AddComponent<GateMovement>();
        gate->delay = delay;
        engine.EndBatch();
    }
    // Degrees the door has turned about its local z axis (its +x boom towards its +y).
    float Swing() const {
        const glm::vec3 boom = door->transform.LocalRotation() * engine::math::RIGHT;
        return glm::degrees(std::atan2(boom.y, boom.x));
    }

    engine::Engine engine{true};
    engine::TweenManager& tweens = engine::TweenManager::Install(engine);
    game::Obstacle* obstacle = nullptr;
    engine::SceneObject* door = nullptr;
    GateMovement* gate = nullptr;
};

} // namespace

TEST(GateMovement, SwingsUpHoldsSwingsBackHoldsAndRepeatsEveryThreeSeconds) {
    struct Sample {
        int frame; // frames after the one that starts the swing
        float swing;
    };
    // The turns use the library's default ease, out-quad: three quarters of the way at half their time.
    const Sample samples[] = {{0, 0.0f},    {15, 67.5f},  {30, 90.0f}, {60, 90.0f}, {90, 90.0f},
                              {105, 22.5f}, {120, 0.0f},  {150, 0.0f}, {179, 0.0f}, {195, 67.5f},
                              {210, 90.0f}, {285, 22.5f}, {300, 0.0f}, {375, 67.5f}};
    GateWorld world;
    world.engine.Frame();
    ASSERT_TRUE(world.gate->seq.IsActive());
    EXPECT_FLOAT_EQ(world.gate->seq.Duration(), 3.0f);
    int frame = 0;
    for (const Sample& s : samples) {
        world.engine.RunFrames(s.frame - frame);
        frame = s.frame;
        SCOPED_TRACE("frame " + std::to_string(s.frame));
        EXPECT_NEAR(world.Swing(), s.swing, 0.01f);
        // Only about the local z axis.
        EXPECT_NEAR((world.door->transform.LocalRotation() * engine::math::FORWARD).z, 1.0f, 1e-5f);
    }
}

TEST(GateMovement, WaitsForItsRealTimeDelayAndStopsInPlace) {
    GateWorld world(1.0f);
    world.engine.GetClock().SetTimeScale(0.25f);
    world.engine.RunFrames(59);
    EXPECT_FALSE(world.gate->seq.IsActive());
    // Stopping before the delay has passed changes nothing.
    world.obstacle->OnBoatCollision();
    world.engine.Frame();
    ASSERT_TRUE(world.gate->seq.IsActive());
    world.engine.GetClock().SetTimeScale(1.0f);
    world.engine.RunFrames(15);
    EXPECT_NEAR(world.Swing(), 67.5f, 0.01f);
    world.gate->Stop();
    world.engine.RunFrames(120);
    EXPECT_NEAR(world.Swing(), 67.5f, 0.01f);
    EXPECT_TRUE(world.gate->seq.IsPaused());
}
