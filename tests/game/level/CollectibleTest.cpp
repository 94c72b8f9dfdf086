/*
 * Checks how a Collectible finds its visual, jumps off its place, spawns its two effects and goes
 * away. CollectibleScene builds a small tree with known offsets, the holder at 10 along x and the
 * visual at (0, 1, 2) below it, so world positions can be worked out by adding.
 */
#include "game/level/Collectible.h"

#include "engine/core/SceneObject.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

// The position is the template's own, so a test can tell whether it is kept as an offset from the
// place the effect is given.
engine::Template EffectAt(std::string name, glm::vec3 ownPosition) {
    return engine::Template(std::move(name), [ownPosition](engine::SceneObject& root) {
        root.transform.SetLocalPosition(ownPosition);
    });
}

struct CollectibleScene : testsupport::SceneFixture {
    // These initialisers build on one another, so holder, object and visual must stay declared in
    // this order.
    engine::SceneObject& holder = Scene().CreateObject("Holder");
    engine::SceneObject& object = holder.CreateChild("Collectible");
    engine::SceneObject& visual = object.CreateChild("Visual");
    game::Collectible* collectible = nullptr;

    CollectibleScene() {
        holder.transform.SetLocalPosition({10, 0, 0});
        visual.transform.SetLocalPosition({0, 1, 2});
        object.CreateChild("Other").CreateChild("Visual"); // deeper: not the look
        // Added last, since the component looks for its visual when it is created.
        collectible = &object.AddComponent<game::Collectible>();
    }
};

} // namespace

TEST(Collectible, FindsItsDirectChildVisualAtCreation) {
    CollectibleScene scene;
    EXPECT_EQ(scene.collectible->visual, &scene.visual.transform);
    EXPECT_EQ(scene.collectible->jumpHeight, 1.0f);

    testsupport::SceneFixture bare;
    auto& lonely = bare.Scene().CreateObject("NoVisual").AddComponent<game::Collectible>();
    EXPECT_EQ(lonely.visual, nullptr);
    // Both calls have to cope with a null visual.
    lonely.StartJumpToTrainAnimation();
    lonely.PlayStartJumpEffect();
}

TEST(Collectible, AJumpStartsFromTheVisualsWorldPlaceAndPutsItOnTheOrigin) {
    CollectibleScene scene;
    scene.collectible->StartJumpToTrainAnimation();
    // Taken before the visual is moved: 10 from the holder plus (0, 1, 2).
    EXPECT_EQ(scene.collectible->startJumpPos, glm::vec3(10, 1, 2));
    EXPECT_EQ(scene.visual.transform.LocalPosition(), glm::vec3(0.0f));
}

TEST(Collectible, JumpEffectsAppearAtTheirPlacesAndEmptyOnesAreSkipped) {
    CollectibleScene scene;
    scene.collectible->PlayStartJumpEffect();
    scene.collectible->PlayEndJumpEffect({3, 3, 3});
    EXPECT_EQ(scene.visual.Children().size(), 0u);
    EXPECT_EQ(scene.Scene().Roots().size(), 1u) << "empty templates make nothing";

    scene.collectible->startJumpEffectPrefab = EffectAt("StartPuff", {0, 0.5f, 0});
    scene.collectible->endJumpEffectPrefab = EffectAt("EndPuff", {0, 0, 1});
    scene.collectible->PlayStartJumpEffect();
    scene.collectible->PlayEndJumpEffect({3, 3, 3});
    engine::SceneObject* start = scene.visual.Find("StartPuff");
    ASSERT_NE(start, nullptr) << "the start effect is a child of the visual";
    // The visual's (10, 1, 2) plus the template's (0, 0.5, 0).
    EXPECT_EQ(start->transform.Position(), glm::vec3(10, 1.5f, 2));
    engine::SceneObject* end = scene.Scene().Find("EndPuff");
    ASSERT_NE(end, nullptr) << "the end effect is at the top of the scene";
    EXPECT_EQ(end->Parent(), nullptr);
    EXPECT_EQ(end->transform.Position(), glm::vec3(3, 3, 4));
}

TEST(Collectible, ArrivingOnTheRadiusDestroysTheObject) {
    CollectibleScene scene;
    scene.collectible->SpawnedOnTrainRadius();
    EXPECT_TRUE(scene.object.IsDestroyed());
    scene.Frames(1);
    EXPECT_EQ(scene.holder.Children().size(), 0u);
}
