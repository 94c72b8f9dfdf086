/*
 * Checks that an EnvironmentModule leaves one child of its slot active, and that the choice is
 * repeatable. The component acts in the first frame after it is added, so randomize can be changed
 * between AddComponent and that frame, and results are read after it. Bare engine scenes cover the
 * component alone; a GameFixture level covers slots made by SceneryRegistry and drawn with the
 * level's seed.
 */
#include "game/level/EnvironmentModule.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/campaign/LevelController.h"
#include "game/level/LevelLayout.h"
#include "game/level/SceneryRegistry.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>

using game::EnvironmentModule;

namespace {

// Counts the children's own flags, so the result does not depend on whether the slot's parents are
// active.
int ActiveChildren(const engine::SceneObject& slot) {
    int active = 0;
    for (const engine::SceneObject* child : slot.Children())
        if (child->ActiveSelf()) ++active;
    return active;
}

} // namespace

TEST(EnvironmentModule, ARandomizedSlotShowsExactlyOneOfItsChildren) {
    engine::Engine engine{true};
    engine::SceneObject& slot = engine.ActiveScene().CreateObject("Slot");
    for (const char* name : {"A", "B", "C"})
        slot.CreateChild(name);
    slot.AddComponent<EnvironmentModule>();
    // Before the first frame no choice has been made and all three children still show.
    EXPECT_EQ(ActiveChildren(slot), 3);
    engine.Frame();
    EXPECT_EQ(ActiveChildren(slot), 1);
    // Once only: later frames leave the choice alone.
    const engine::SceneObject* chosen = nullptr;
    for (const engine::SceneObject* child : slot.Children())
        if (child->ActiveSelf()) chosen = child;
    engine.RunFrames(3);
    EXPECT_TRUE(chosen->ActiveSelf());
    EXPECT_EQ(ActiveChildren(slot), 1);
}

TEST(EnvironmentModule, WithoutRandomizeEveryChildKeepsItsState) {
    engine::Engine engine{true};
    engine::SceneObject& slot = engine.ActiveScene().CreateObject("Slot");
    slot.CreateChild("A");
    slot.CreateChild("B").SetActive(false);
    slot.CreateChild("C");
    slot.AddComponent<EnvironmentModule>().randomize = false;
    // A slot without children has nothing to choose from and must get through the same frames.
    engine::SceneObject& empty = engine.ActiveScene().CreateObject("Empty");
    empty.AddComponent<EnvironmentModule>();
    engine.RunFrames(2);
    EXPECT_TRUE(slot.Children()[0]->ActiveSelf());
    EXPECT_FALSE(slot.Children()[1]->ActiveSelf());
    EXPECT_TRUE(slot.Children()[2]->ActiveSelf());
    EXPECT_TRUE(empty.Children().empty());
}

TEST(EnvironmentModule, TheChoiceFollowsTheLevelsSeed) {
    // Slots in a level draw from the level controller's seeded generator.
    auto shownWith = [](unsigned seed) {
        // The world is built anew for each call, so two calls have the seed in common and not a
        // running level or generator.
        testsupport::GameFixture world;
        world.seed = seed;
        const game::SceneryRegistry scenery = game::SceneryRegistry::WithDefaultPieces();
        testsupport::FixtureLevel level = testsupport::FixtureLevel::Straight(20.0f);
        level.decorate = [scenery](engine::SceneObject& root, game::LevelLayout&) {
            engine::SceneObject& holder = root.CreateChild("Scenery");
            // Eight slots give a longer string of names to compare; with one slot, two seeds could
            // easily pick the same piece.
            for (int i = 0; i < 8; ++i)
                scenery.MakeSlot(EnvironmentModule::TYPE::Small).Instantiate(holder);
        };
        world.trashPrefabs.clear();
        world.mainLevels.levels = {level.MakeTemplate()};
        world.Start();
        world.Frames(1);
        std::string shown;
        for (const engine::SceneObject* slot :
             world.levelController->currentLevel->Object().Find("Scenery")->Children()) {
            EXPECT_EQ(ActiveChildren(*slot), 1);
            for (const engine::SceneObject* piece : slot->Children())
                if (piece->ActiveSelf()) shown += piece->name + " ";
        }
        return shown;
    };
    EXPECT_EQ(shownWith(3), shownWith(3));
    EXPECT_NE(shownWith(3), shownWith(4));
}

TEST(EnvironmentModule, MarkerEdgesGrowWithTheType) {
    EXPECT_EQ(EnvironmentModule::MarkerEdge(EnvironmentModule::TYPE::Tree), 1.0f);
    EXPECT_EQ(EnvironmentModule::MarkerEdge(EnvironmentModule::TYPE::Small), 2.0f);
    EXPECT_EQ(EnvironmentModule::MarkerEdge(EnvironmentModule::TYPE::Medium), 3.0f);
    EXPECT_EQ(EnvironmentModule::MarkerEdge(EnvironmentModule::TYPE::Large), 4.0f);
    EXPECT_EQ(EnvironmentModule::MarkerEdge(EnvironmentModule::TYPE::Start), 5.0f);
    // 9 is none of the types above and falls back to 1, the same edge as Tree.
    EXPECT_EQ(EnvironmentModule::MarkerEdge(static_cast<EnvironmentModule::TYPE>(9)), 1.0f);
}
