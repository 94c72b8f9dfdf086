// The boat skins in the real game scene (GameApp, headless): the visual controller dresses the boat in the
// unlock system's selection at start-up and at every change, the boat's sounds and the crash's debris follow
// the skin, and the selection is worn again after a restart.
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/boat/Boat.h"
#include "game/boat/BoatAudio.h"
#include "game/boat/BoatEffects.h"
#include "game/boat/BoatVisual.h"
#include "game/boat/BoatVisualData.h"
#include "game/core/StaticHelper.h"
#include "game/customize/UnlockSystem.h"
#include "game/level/Effects.h"
#include "game/services/AudioManager.h"
#include "game/startup/GameApp.h"
#include "game/view/VisualController.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::StaticHelper;

// The skins come from the data folder of the source tree, so the test dresses the boat in the same
// files the game uses.
const std::filesystem::path DATA = std::filesystem::path(RIVERSWEEP_SOURCE_DIR) / "data";

// Visuals(), Model() and Sounds() follow the StaticHelper pointers without checking them, so they
// may be called only after Start() has returned true.
struct SkinnedGame {
    // The member app is built before this body runs, but the scene is not started until Start(),
    // so the audio manager is reset ahead of any sound the scene makes.
    explicit SkinnedGame(const std::filesystem::path& saveDir) : app(Options(saveDir)) {
        game::AudioManager::ResetForTests();
    }
    static game::LaunchOptions Options(const std::filesystem::path& saveDir) {
        game::LaunchOptions options;
        options.headless = true;
        options.saveDir = saveDir.string();
        options.dataDir = DATA.string();
        options.seed = 1;
        return options;
    }
    // The 300 frames give the game scene time to open. The three pointers are then checked
    // together, so a scene that did not come up ends the test at its ASSERT_TRUE instead of
    // crashing in an accessor.
    bool Start() {
        if (!app.Start()) return false;
        Frames(300);
        return StaticHelper::boat && StaticHelper::visualController && StaticHelper::unlockSystem;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            app.Frame();
    }
    game::VisualController& Visuals() { return *StaticHelper::visualController; }
    // The name of the model the real boat wears now, and of the skin its sounds come from.
    std::string Model() { return StaticHelper::boat->boatVisual->boatVisual->name; }
    // An absent component or absent sound data gives an empty string, which fails the comparison
    // with a skin's name instead of crashing.
    std::string Sounds() {
        const auto* audio = StaticHelper::boat->Object().GetComponent<game::BoatAudio>();
        return audio && audio->visualData ? audio->visualData->name : "";
    }
    game::GameApp app;
};

} // namespace

TEST(BoatSkins, EverySelectedSkinDressesTheRealBoatAndTheCrashDebrisWearsIt) {
    testsupport::TempDir save;
    testsupport::LogCapture log;
    SkinnedGame game(save.Path());
    ASSERT_TRUE(game.Start());
    game::VisualController& visuals = game.Visuals();
    ASSERT_FALSE(visuals.boatVisuals.empty());
    EXPECT_EQ(visuals.boatVisuals.front(), StaticHelper::unlockSystem->starter) << "the start-up skin";
    ASSERT_NE(visuals.currentBoatVisual, nullptr);
    EXPECT_EQ(visuals.currentBoatVisual->name, "tug");
    EXPECT_EQ(game.Model(), visuals.currentBoatVisual->prefabBoat.Name());

    // The skin, the model and the sounds are checked before any frame runs, so the change has to
    // happen inside SetItemSelected itself. Each pass starts from the skin of the pass before,
    // which makes every step but possibly the first a real swap.
    for (const auto& skin : visuals.boatVisuals) {
        SCOPED_TRACE(skin->name);
        StaticHelper::unlockSystem->SetItemUnlocked(skin->name, false);
        StaticHelper::unlockSystem->SetItemSelected(skin->name, true);
        EXPECT_EQ(visuals.currentBoatVisual, skin.get());
        EXPECT_EQ(game.Model(), skin->prefabBoat.Name());
        EXPECT_EQ(game.Sounds(), skin->name);
        game.Frames(2);
        // One model on the boat: the one it wears.
        int models = 0;
        // Destroyed and inactive children do not count, so a replaced model may still be in the
        // list. One left active beside the new one would make the count 2.
        for (const engine::SceneObject* child : StaticHelper::boat->boatVisual->Object().Children())
            if (!child->IsDestroyed() && child->ActiveSelf() && child->name.starts_with("boat_")) ++models;
        EXPECT_EQ(models, 1);
    }

    // The loop leaves its last skin on the boat, so the debris is compared with that skin and not
    // with the starter.
    const game::BoatVisualData& worn = *visuals.currentBoatVisual;
    ASSERT_FALSE(worn.colors.empty());
    StaticHelper::boat->OnBoatCrashed(nullptr);
    game.Frames(1);
    const engine::SceneObject* debris = nullptr;
    // The debris sits somewhere below one of the effects, so each effect is searched by name; if
    // several match, the last one is kept.
    for (const engine::SceneObject* effect : StaticHelper::effects->Object().Children())
        if (const engine::SceneObject* found = effect->Find(game::BoatEffects::DEBRIS)) debris = found;
    ASSERT_NE(debris, nullptr);
    const auto* particles = debris->GetComponent<engine::ParticleSystem>();
    // Both ends of the colour range must be the skin's first colour, so no particle can start in a
    // mix with another one.
    EXPECT_EQ(particles->startColor.min, worn.colors[0]);
    EXPECT_EQ(particles->startColor.max, worn.colors[0]);
    // The capture was made before the game, so these counts cover the start-up and every swap as
    // well as the crash.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << log.Dump();
}

TEST(BoatSkins, TheSelectionIsWornAgainAfterARestartAndTheDebugRowsSkinLastsOnlyTheRun) {
    testsupport::TempDir save;
    {
        // The inner block destroys the first game before the second opens the same save folder;
        // only what was stored there can reach the second one.
        SkinnedGame game(save.Path());
        ASSERT_TRUE(game.Start());
        StaticHelper::unlockSystem->SetItemUnlocked("duck", false);
        StaticHelper::unlockSystem->SetItemSelected("duck", true);
        EXPECT_EQ(game.Sounds(), "duck");
        // A skin put on directly (the debug menu's row, the skin's own Apply) is not a selection.
        StaticHelper::unlockSystem->GetItemByName("raft")->Apply();
        EXPECT_EQ(game.Visuals().currentBoatVisual->name, "raft");
        EXPECT_EQ(game.Sounds(), "raft");
    }
    SkinnedGame again(save.Path());
    ASSERT_TRUE(again.Start());
    ASSERT_NE(again.Visuals().currentBoatVisual, nullptr);
    EXPECT_EQ(again.Visuals().currentBoatVisual->name, "duck");
    EXPECT_EQ(again.Model(), again.Visuals().currentBoatVisual->prefabBoat.Name());
    EXPECT_EQ(again.Sounds(), "duck");
}

TEST(BoatSkins, NoSkinLeavesTheBoatAsItIsWithAWarning) {
    testsupport::TempDir save;
    SkinnedGame game(save.Path());
    ASSERT_TRUE(game.Start());
    const std::string before = game.Model();
    // The capture begins after the start-up, so the text looked for below can only come from the
    // null call.
    testsupport::LogCapture log;
    game.Visuals().ApplyBoatVisual(nullptr);
    EXPECT_TRUE(log.Contains("[ApplyBoatVisual() No Data")) << log.Dump();
    EXPECT_EQ(game.Model(), before);
    EXPECT_EQ(game.Visuals().currentBoatVisual->name, "tug");
}
