/*
 * Checks that what the player sees of the boat follows what the boat does: the model, its
 * animator, the spray, the wake, and the explosion and splash. SkinnedGame starts a world on a
 * winding river and loads the shipped skins. Each test then acts on the boat or its visual (a skin
 * change, crash, respawn, reset or spawn), lets time pass and looks at the scene objects. Time
 * passes in Steps of 0.02 s or in Frames of 1/60 s, and several checks depend on which side of a
 * short delay a frame count falls.
 */
#include "game/boat/BoatVisual.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "game/boat/Boat.h"
#include "game/boat/BoatEffects.h"
#include "game/boat/BoatVisualData.h"
#include "game/level/Effects.h"
#include "game/level/LevelLayout.h"
#include "game/path/BezierSpline.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

using testsupport::FixtureLevel;
using testsupport::GameFixture;

const std::filesystem::path DATA = std::filesystem::path(RIVERSWEEP_SOURCE_DIR) / "data";

// The game's boat on a winding river, with the shipped skins to dress it and, when asked, its own explosion
// and splash (the fixture gives it empty ones).
struct SkinnedGame {
    // The level and the trash list are set before Start, and the boat and visual are fetched after
    // it. The effect prefabs replace the fixture's empty ones here, before a test can crash the
    // boat.
    explicit SkinnedGame(bool withEffects = false) {
        world.trashPrefabs.clear();
        world.mainLevels.levels = {FixtureLevel::Winding().MakeTemplate()};
        world.Start();
        boat = world.boat;
        visual = world.visual;
        // Fixed numbers keep the tests independent of the shipped tuning. By plain division top
        // speed takes 6 / 30 = 0.2 s, or 10 steps, so a run of 20 steps or more ends at full
        // speed.
        boat->maxSpeed = 6.0f;
        boat->acceleration = 30.0f;
        boat->deceleration = 20.0f;
        if (withEffects) {
            boat->explosionPrefab = game::BoatEffects::Explosion();
            boat->waterSplashParticlesPrefab = game::BoatEffects::WaterSplash();
        }
        skins = game::BoatVisualData::LoadFolder(DATA / "skins", &models);
    }
    // An unknown name throws, which fails the test with the name in the message. The reference
    // points into skins and is good for as long as this object lives.
    const game::BoatVisualData& Skin(const std::string& name) const {
        for (const auto& skin : skins)
            if (skin->name == name) return *skin;
        throw std::runtime_error("no skin " + name);
    }
    std::vector<engine::TrailRenderer*> Trails() const {
        std::vector<engine::TrailRenderer*> trails;
        boat->boatVFX->GetComponentsInChildren(trails, true);
        return trails;
    }
    // Needs a child named SPRAY under the visual with a ParticleSystem on it, as both lookups are
    // dereferenced.
    engine::ParticleSystem& Spray() const {
        return *visual->Object().Find(game::BoatEffects::SPRAY)->GetComponent<engine::ParticleSystem>();
    }
    // The longest step between neighbouring points of any wake ribbon.
    float LongestWakeStep() const {
        // Points at 0, 0.1 and 3 along a line give 2.9, which betrays a ribbon drawn across a
        // jump. Ribbons with fewer than two points add nothing, so an empty wake gives 0.
        float longest = 0.0f;
        for (engine::TrailRenderer* trail : Trails()) {
            const auto points = trail->Points();
            for (std::size_t i = 1; i < points.size(); ++i)
                longest = std::max(longest, glm::distance(points[i - 1].position, points[i].position));
        }
        return longest;
    }
    // Counts direct children only. Destroyed ones are skipped because an object can still be
    // listed by its parent for a while after it is destroyed.
    int LiveChildren(const engine::SceneObject& object, const std::string& name) const {
        int count = 0;
        for (const engine::SceneObject* child : object.Children())
            if (child->name == name && !child->IsDestroyed()) ++count;
        return count;
    }

    // Declared first, so the library exists before the constructor body loads the skins and is
    // destroyed after the world and the skins.
    engine::ModelLibrary models{DATA / "models"};
    GameFixture world;
    game::Boat* boat = nullptr;
    game::BoatVisual* visual = nullptr;
    std::vector<std::shared_ptr<game::BoatVisualData>> skins;
};

TEST(BoatVisual, ASkinChangeSwapsTheModelAndKeepsTheBoatGoing) {
    SkinnedGame game;
    ASSERT_EQ(game.skins.size(), 9u);
    // The swaps are made under way, so a change that stopped or moved the boat would show in its
    // speed or progress.
    game.boat->accelerating = true;
    game.world.Steps(20);
    for (const auto& skin : game.skins) {
        SCOPED_TRACE(skin->name);
        engine::SceneObject* old = game.visual->boatVisual;
        const glm::vec3 modelAt = old->transform.Position();
        const glm::quat modelTurn = old->transform.Rotation();
        const float progress = game.boat->progressOnPath;
        const float speed = game.boat->currentSpeed;

        game.visual->ApplyVisual(*skin);

        // No step runs between the swap and these checks, so the old object can still be asked
        // about its state. It must already be inactive, not merely marked as destroyed.
        engine::SceneObject* model = game.visual->boatVisual;
        ASSERT_NE(model, old);
        EXPECT_TRUE(old->IsDestroyed());
        EXPECT_FALSE(old->ActiveSelf()) << "the old model must not be drawn beside the new one";
        EXPECT_EQ(model->name, skin->modelName);
        EXPECT_EQ(model->Parent(), &game.visual->Object());
        EXPECT_LT(glm::distance(model->transform.Position(), modelAt), 1e-5f);
        // A quaternion and its negative are the same rotation, hence the absolute value. The bound
        // of 0.99999 allows a turn of about half a degree.
        EXPECT_GT(std::abs(glm::dot(model->transform.Rotation(), modelTurn)), 0.99999f);
        // Exact equality is meant: a skin change must leave these numbers alone, not recompute
        // them.
        EXPECT_EQ(game.boat->progressOnPath, progress);
        EXPECT_EQ(game.boat->currentSpeed, speed);
        EXPECT_TRUE(game.boat->accelerating);
        EXPECT_TRUE(game.boat->alive);

        game.world.Steps(3);
        EXPECT_GT(game.boat->progressOnPath, progress);
        // By now the boat has worn several models in turn, and one live child of this name shows
        // that the swap did not add it twice.
        EXPECT_EQ(game.LiveChildren(game.visual->Object(), skin->modelName), 1);
        // The model rides with the boat as before.
        EXPECT_LT(glm::distance(model->transform.Position(), game.world.BoatPosition()), 1e-4f);
    }
}

TEST(BoatVisual, ASkinChangeKeepsAWreckHiddenAndADropFalling) {
    SkinnedGame game;
    game.boat->accelerating = true;
    game.world.Steps(20);
    game.boat->OnBoatCrashed(nullptr);
    // The skin is changed while the crash has the visual hidden. The new model must be hidden
    // through its parent, which is why the second check asks about the whole hierarchy.
    game.visual->ApplyVisual(game.Skin("duck"));
    EXPECT_FALSE(game.visual->Object().ActiveSelf());
    EXPECT_FALSE(game.visual->boatVisual->ActiveInHierarchy());

    game.boat->Respawn();
    // Ten frames, about 0.17 s, leave the boat in the middle of its drop.
    game.world.Frames(10);
    ASSERT_TRUE(game.boat->spawning);
    const float dropHeight = game.visual->boatVisual->transform.LocalPosition().y;
    // Without some height left, the comparison after the swap would also pass for a model simply
    // placed at 0.
    EXPECT_GT(dropHeight, 0.5f);
    game.visual->ApplyVisual(game.Skin("bathtub"));
    EXPECT_NEAR(game.visual->boatVisual->transform.LocalPosition().y, dropHeight, 1e-4f);
    EXPECT_TRUE(game.visual->boatVisual->ActiveInHierarchy());
    // The rest of the drop has to move the new model: if it still moved the old one, the bathtub
    // would stay at dropHeight.
    ASSERT_TRUE(game.world.RunUntil([&] { return !game.boat->spawning; }, 120));
    EXPECT_NEAR(game.visual->boatVisual->transform.LocalPosition().y, 0.0f, 1e-4f);
    EXPECT_EQ(game.visual->boatVisual->name, "boat_bathtub");
}

TEST(BoatVisual, ASkinWithoutAModelKeepsTheModel) {
    SkinnedGame game;
    game.visual->ApplyVisual(game.Skin("canoe"));
    engine::SceneObject* canoe = game.visual->boatVisual;
    // A default-made skin has no valid prefab, like a skin file that leaves out its model.
    game::BoatVisualData bare;
    bare.name = "bare";
    game.visual->ApplyVisual(bare);
    EXPECT_EQ(game.visual->boatVisual, canoe);
    EXPECT_FALSE(canoe->IsDestroyed());
}

TEST(BoatVisual, TheModelsAnimatorFollowsTheBoat) {
    using Type = engine::AnimatorController::ParameterType;
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddParameter("moving", Type::Bool);
    controller->AddParameter("started_moving", Type::Trigger);
    controller->AddParameter("stopped", Type::Trigger);
    controller->AddParameter("input_started", Type::Trigger);
    // The starting value of -1 lies outside 0..1, so a value within that range shows that the
    // visual has set it.
    controller->AddParameter("random", Type::Float, -1.0f);
    controller->AddState("Idle", nullptr);
    game::BoatVisualData animated;
    animated.name = "animated";
    animated.prefabBoat = engine::Template("Animated", [controller](engine::SceneObject& root) {
        // The animator sits on a child of the model's root, so GetAnimator has to look further
        // than the root itself.
        root.CreateChild("Hull").AddComponent<engine::Animator>(controller);
    });

    SkinnedGame game;
    EXPECT_EQ(game.visual->GetAnimator(), nullptr);
    game.visual->OnStoppedMoving(); // no animator: nothing to set, nothing breaks
    game.visual->ApplyVisual(animated);
    engine::Animator* animator = game.visual->GetAnimator();
    ASSERT_NE(animator, nullptr);
    const float random = animator->GetFloat("random");
    EXPECT_GE(random, 0.0f);
    EXPECT_LE(random, 1.0f);

    struct Step {
        const char* what;
        std::function<void()> run;
        bool moving;
        const char* trigger;
    };
    // The steps share one game and run in this order, so each starts from the state the last one
    // left. "Input start" finds moving already true and the final step finds it already false; for
    // those two it is the trigger that shows the call did something.
    const Step steps[] = {
        {"first move", [&] { game.boat->OnFirstMove.Raise(); }, true, "started_moving"},
        {"input start", [&] { game.visual->OnInputStart(); }, true, "input_started"},
        {"crash", [&] { game.boat->OnBoatCrashed(nullptr); }, false, "stopped"},
        {"first move again", [&] { game.boat->OnFirstMove.Raise(); }, true, "started_moving"},
        {"win", [&] { game.boat->OnWin.Raise(); }, false, "stopped"},
        {"stopped moving", [&] { game.visual->OnStoppedMoving(); }, false, "stopped"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // No frame runs between the steps, so a trigger set by an earlier one could still be up.
        // "started_moving" is expected twice, and without this reset the second check could pass
        // on the first one's trigger.
        for (const char* trigger : {"started_moving", "stopped", "input_started"})
            animator->ResetTrigger(trigger);
        step.run();
        EXPECT_EQ(animator->GetBool("moving"), step.moving);
        EXPECT_TRUE(animator->GetTrigger(step.trigger));
    }
}

TEST(BoatVisual, ParticlesStopOnAResetAndPlayAgainALittleLater) {
    SkinnedGame game;
    engine::ParticleSystem& spray = game.Spray();
    // The level load has just reset the boat.
    EXPECT_FALSE(spray.IsEmitting());
    game.world.Frames(4);
    ASSERT_TRUE(spray.IsEmitting());
    // The restart delay is bracketed rather than pinned to a frame: the spray must still be off
    // after two frames and on after four.
    game.boat->Reset();
    EXPECT_FALSE(spray.IsEmitting());
    game.world.Frames(2); // 0.033 s
    EXPECT_FALSE(spray.IsEmitting());
    game.world.Frames(2); // 0.067 s
    EXPECT_TRUE(spray.IsEmitting());
}

TEST(BoatVisual, TheSprayRisesOnlyWhileTheBoatMoves) {
    SkinnedGame game;
    // Half a second is well past the restart delay, so a count of 0 comes from the boat standing
    // still and not from an emitter that is switched off.
    game.world.Frames(30);
    EXPECT_EQ(game.Spray().ParticleCount(), 0);
    game.boat->accelerating = true;
    game.world.Frames(30);
    EXPECT_GT(game.Spray().ParticleCount(), 5);
}

// A teleport (a new spawn) empties the wake and lets it emit again 0.05 s later, so no ribbon joins where the
// boat was to where it is now.
TEST(BoatVisual, TheWakeStartsAfreshAfterASpawn) {
    SkinnedGame game;
    game.boat->accelerating = true;
    game.world.Steps(60);
    for (engine::TrailRenderer* trail : game.Trails())
        EXPECT_GT(trail->PointCount(), 5);
    // At 6 units a second a step of 0.02 s covers 0.12 units, so a gap of 0.5 is far more than
    // normal driving leaves between points.
    EXPECT_LT(game.LongestWakeStep(), 0.5f);

    // The boat is put at a fifth of the same path. The wake must be empty and silent at once,
    // before a frame runs, or the next point would be joined to the old place.
    game.boat->Spawn(0.2f, game.boat->path);
    for (engine::TrailRenderer* trail : game.Trails()) {
        EXPECT_EQ(trail->PointCount(), 0);
        EXPECT_FALSE(trail->emitting);
    }
    game.world.Frames(2);
    for (engine::TrailRenderer* trail : game.Trails())
        EXPECT_FALSE(trail->emitting);
    // Four frames in all, 0.067 s, are past the 0.05 s delay; the two before, 0.033 s, were not.
    game.world.Frames(2);
    for (engine::TrailRenderer* trail : game.Trails())
        EXPECT_TRUE(trail->emitting);
    game.world.Steps(30);
    EXPECT_LT(game.LongestWakeStep(), 0.5f);
}

// After a crash and a paid continue the wake holds no point from before the crash: it begins where the
// boat drove off after its drop.
TEST(BoatVisual, TheWakeIsContinuousAfterARespawn) {
    SkinnedGame game;
    game.boat->accelerating = true;
    game.world.Steps(80);
    game.boat->OnBoatCrashed(nullptr);
    game.world.Frames(20);
    game.boat->Respawn();
    ASSERT_TRUE(game.world.RunUntil([&] { return !game.boat->spawning; }, 120));
    // Taken once the drop is over and before the boat accelerates, so travelled covers the new
    // drive alone.
    const glm::vec3 droveOffFrom = game.world.BoatPosition();
    game.boat->accelerating = true;
    game.world.Steps(40);
    const float travelled = glm::distance(game.world.BoatPosition(), droveOffFrom);
    // Guards the bounds below, which say little unless the boat has really driven. Forty steps at
    // top speed come to at most 4.8 units.
    ASSERT_GT(travelled, 2.0f);
    for (engine::TrailRenderer* trail : game.Trails()) {
        ASSERT_GT(trail->PointCount(), 2);
        // Along a gentle bend the ribbon is no longer than the way driven since the drop (plus where the
        // ribbon's end sits behind the boat).
        EXPECT_LT(trail->Length(), travelled * 1.1f + 0.8f);
        for (const engine::TrailRenderer::Point& point : trail->Points())
            EXPECT_LT(glm::distance(point.position, droveOffFrom), travelled + 1.0f);
    }
    EXPECT_LT(game.LongestWakeStep(), 0.5f);
}

TEST(BoatVisual, ExplosionAndSplashLiveUnderEffectsUntilReset) {
    SkinnedGame game(true);
    engine::SceneObject& container = game.world.effects->Object();
    game.boat->accelerating = true;
    game.world.Steps(30);
    game.boat->OnBoatCrashed(nullptr);
    game.world.Frames(2);
    // The count comes before Find and stops the test if there is no explosion, so the pointer used
    // below is not null.
    ASSERT_EQ(game.LiveChildren(container, game::BoatEffects::EXPLOSION), 1);
    engine::SceneObject* explosion = container.Find(game::BoatEffects::EXPLOSION);
    std::vector<engine::ParticleSystem*> bursts;
    explosion->GetComponentsInChildren(bursts);
    // The effect is made of several particle systems, so their particles are added up. Two frames
    // after the crash the burst must already be there.
    int particles = 0;
    for (engine::ParticleSystem* burst : bursts)
        particles += burst->ParticleCount();
    EXPECT_GE(bursts.size(), 4u);
    EXPECT_GE(particles, 60);
    // Near where the boat was wrecked.
    EXPECT_LT(glm::distance(explosion->transform.Position(), game.world.BoatPosition()), 0.01f);

    // A respawn must remove the explosion itself, at once, without waiting for it to burn out.
    game.boat->Respawn();
    EXPECT_TRUE(explosion->IsDestroyed());
    // Twelve frames are 0.2 s, enough for the splash to have appeared and thrown its drops.
    game.world.Frames(12); // the splash follows 0.14 s after the respawn
    ASSERT_EQ(game.LiveChildren(container, game::BoatEffects::WATER_SPLASH), 1);
    engine::SceneObject* splash = container.Find(game::BoatEffects::WATER_SPLASH);
    std::vector<engine::ParticleSystem*> drops;
    splash->GetComponentsInChildren(drops);
    int splashParticles = 0;
    for (engine::ParticleSystem* drop : drops)
        splashParticles += drop->ParticleCount();
    EXPECT_GE(splashParticles, 30);

    game.world.effects->Reset();
    EXPECT_TRUE(splash->IsDestroyed());
    // Reset marks the splash as destroyed, and after one more frame the container must have let go
    // of it, so the pointer is not used past this point.
    game.world.Frames(1);
    EXPECT_TRUE(container.Children().empty());
}

TEST(BoatVisual, TheExplosionBurnsOutByItself) {
    SkinnedGame game(true);
    game.boat->OnBoatCrashed(nullptr);
    game.world.Frames(2);
    engine::SceneObject* explosion = game.world.effects->Object().Find(game::BoatEffects::EXPLOSION);
    ASSERT_NE(explosion, nullptr);
    // The product is cut to whole frames, and the 6 extra (0.1 s) make up for that: a lifetime of
    // 1.5 s would give 96 frames.
    game.world.Frames(static_cast<int>(game::BoatEffects::ExplosionLifetime() * 60.0f) + 6);
    std::vector<engine::ParticleSystem*> bursts;
    explosion->GetComponentsInChildren(bursts);
    // No reset or respawn has happened, so the explosion object is still there to be asked; its
    // systems must have died down by themselves.
    for (engine::ParticleSystem* burst : bursts) {
        EXPECT_FALSE(burst->IsAlive()) << burst->Object().name;
    }
}

} // namespace
