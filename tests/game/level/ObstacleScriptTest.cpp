#include "game/level/ObstacleScript.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/SpaceMath.h"
#include "engine/tween/TweenManager.h"
#include "game/level/Obstacle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using game::AnimAction;
using game::AnimEntry;
using game::ObstacleScript;

namespace {

// An obstacle root with an Obstacle and a moving child with the script, on the virtual clock (60 frames a
// second, real time included). The script's first frame is frame 1.
struct ScriptWorld {
    explicit ScriptWorld(std::vector<AnimEntry> anims, float delay = 0.0f) {
        engine.BeginBatch();
        engine::SceneObject& root = engine.ActiveScene().CreateObject("Obstacle");
        obstacle = &root.AddComponent<game::Obstacle>();
        moving = &root.CreateChild("Pivot");
        script = &moving->AddComponent<ObstacleScript>();
        script->delay = delay;
        script->anims = std::move(anims);
        engine.EndBatch();
    }
    // Frames until the animation has run `seconds` of scaled time at time scale 1 (it first moves in the
    // frame after the one that starts it).
    void RunAnimation(double seconds) { engine.RunFrames(static_cast<int>(std::lround(seconds * 60.0))); }
    // Degrees of turn about up, 0..360, clockwise seen from above.
    float Yaw() const {
        const glm::vec3 f = moving->transform.LocalRotation() * engine::math::FORWARD;
        const float degrees = glm::degrees(std::atan2(f.x, f.z));
        return degrees < -1e-3f ? degrees + 360.0f : std::max(degrees, 0.0f);
    }

    engine::Engine engine{true};
    engine::TweenManager& tweens = engine::TweenManager::Install(engine);
    game::Obstacle* obstacle = nullptr;
    engine::SceneObject* moving = nullptr;
    ObstacleScript* script = nullptr;
};

AnimEntry Turn(float degreesY, float seconds, engine::Ease ease = engine::Ease::Linear) {
    return {AnimAction::LocalRotate, seconds, {0, degreesY, 0}, ease};
}

AnimEntry Wait(float seconds) {
    return {AnimAction::Wait, seconds, glm::vec3(0.0f), engine::Ease::Linear};
}

} // namespace

TEST(ObstacleScript, WithNoDelayTheAnimationStartsOnTheFirstFrameAfterTheStart) {
    ScriptWorld world({Turn(360, 1.0f)});
    EXPECT_FALSE(world.script->sequence.IsActive());
    world.engine.Frame(); // the object's first frame: the delay of 0 ends in its tween update
    EXPECT_TRUE(world.script->sequence.IsActive());
    EXPECT_NEAR(world.Yaw(), 0.0f, 1e-3f);
    world.engine.Frame();
    EXPECT_NEAR(world.Yaw(), 6.0f, 1e-3f); // 1/60 of a turn a second
}

TEST(ObstacleScript, RotationStepsAddToTheTurnTheyFind) {
    struct Sample {
        double at; // seconds into the animation
        float yaw;
    };
    struct Case {
        const char* name;
        std::vector<AnimEntry> anims;
        std::vector<Sample> samples;
    };
    const Case cases[] = {
        {"one step of 360 is one full turn",
         {Turn(360, 1.0f)},
         {{0.25, 90}, {0.5, 180}, {0.75, 270}, {1.25, 90}}},
        // Over the same two seconds one step of 360 would stand at 90 after half a second.
        {"two steps of 360 are two full turns",
         {Turn(360, 1.0f), Turn(360, 1.0f)},
         {{0.5, 180}, {1.25, 90}, {1.5, 180}}},
        {"a pause holds the turn", {Turn(90, 0.5f), Wait(0.5f)}, {{0.25, 45}, {0.75, 90}, {1.25, 45}}},
        // A number outside the actions appends nothing, so the turn alone makes the loop.
        {"an unknown action is skipped",
         {{static_cast<AnimAction>(7), 5.0f, {0, 90, 0}}, Turn(360, 1.0f)},
         {{0.5, 180}, {1.25, 90}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptWorld world(c.anims);
        world.engine.Frame();
        double at = 0.0;
        for (const Sample& s : c.samples) {
            world.RunAnimation(s.at - at);
            at = s.at;
            SCOPED_TRACE("at " + std::to_string(s.at) + " s");
            EXPECT_NEAR(world.Yaw(), s.yaw, 0.01f);
        }
    }
}

TEST(ObstacleScript, ScaleStepEndsAtExactlyItsValueWhateverTheScaleBefore) {
    for (const glm::vec3 before : {glm::vec3(2.0f), glm::vec3(0.3f, 0.5f, 4.0f), glm::vec3(1.0f)}) {
        SCOPED_TRACE(before.x);
        ScriptWorld world({{AnimAction::Scale, 0.5f, glm::vec3(1.0f), engine::Ease::Linear}, Wait(0.5f)});
        world.moving->transform.SetLocalScale(before);
        world.engine.Frame();
        world.RunAnimation(0.25);
        const glm::vec3 halfway = (before + glm::vec3(1.0f)) * 0.5f;
        EXPECT_NEAR(world.moving->transform.LocalScale().y, halfway.y, 1e-4f);
        world.RunAnimation(0.5);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(world.moving->transform.LocalScale()[axis], 1.0f, 1e-6f);
        // The loop starts again from the scale the animation began with.
        world.RunAnimation(0.5);
        EXPECT_NEAR(world.moving->transform.LocalScale().z, halfway.z, 1e-4f);
    }
}

TEST(ObstacleScript, NoStepsLoopsAnEmptySequenceThatMovesNothing) {
    ScriptWorld world({});
    world.moving->transform.SetLocalPosition({1, 2, 3});
    world.moving->transform.SetLocalScale(glm::vec3(1.5f));
    world.engine.RunFrames(180);
    EXPECT_TRUE(world.script->sequence.IsActive());
    EXPECT_EQ(world.moving->transform.LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(world.moving->transform.LocalScale(), glm::vec3(1.5f));
    EXPECT_EQ(world.moving->transform.LocalRotation(), glm::quat(1, 0, 0, 0));
}

TEST(ObstacleScript, StopAndAHitPauseTheAnimationInPlace) {
    for (const bool byHit : {false, true}) {
        SCOPED_TRACE(byHit ? "by the obstacle's OnBoatCollision" : "by Stop");
        ScriptWorld world({Turn(360, 1.0f)});
        world.engine.Frame();
        world.RunAnimation(0.25);
        if (byHit)
            world.obstacle->OnBoatCollision();
        else
            world.script->Stop();
        world.RunAnimation(1.0);
        EXPECT_NEAR(world.Yaw(), 90.0f, 0.01f);
        // Paused, not gone.
        EXPECT_TRUE(world.script->sequence.IsActive());
        EXPECT_TRUE(world.script->sequence.IsPaused());
    }
}

TEST(ObstacleScript, StopWhileWaitingForTheDelayLeavesTheAnimationToStart) {
    ScriptWorld world({Turn(360, 1.0f)}, 0.5f);
    world.engine.RunFrames(12);
    world.script->Stop();
    world.obstacle->OnBoatCollision();
    EXPECT_FALSE(world.script->sequence.IsActive());
    world.engine.RunFrames(30);
    ASSERT_TRUE(world.script->sequence.IsActive());
    EXPECT_FALSE(world.script->sequence.IsPaused());
    world.RunAnimation(0.25);
    EXPECT_GT(world.Yaw(), 45.0f);
}

TEST(ObstacleScript, TimeScaleSlowsTheAnimationButNotTheRealTimeDelay) {
    // The delay of 0.5 s ends in frame 30 (real time 0.5 s) at either time scale; 30 frames later the
    // turn of 360 degrees a second has gone a half second's worth at time scale 1, a quarter at 0.5.
    for (const float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        ScriptWorld world({Turn(360, 1.0f)}, 0.5f);
        world.engine.GetClock().SetTimeScale(scale);
        world.engine.RunFrames(29);
        EXPECT_FALSE(world.script->sequence.IsActive());
        world.engine.Frame();
        EXPECT_TRUE(world.script->sequence.IsActive());
        world.engine.RunFrames(30);
        EXPECT_NEAR(world.Yaw(), 180.0f * scale, 0.01f);
    }
}

TEST(ObstacleScript, WithoutAnObstacleAboveItStillAnimatesButNoHitReachesIt) {
    engine::Engine engine{true};
    engine::TweenManager::Install(engine);
    engine::SceneObject& loose = engine.ActiveScene().CreateObject("Loose");
    auto& script = loose.AddComponent<ObstacleScript>();
    script.anims = {Turn(360, 1.0f)};
    engine.RunFrames(2);
    EXPECT_TRUE(script.sequence.IsPlaying());
}
