// The visual controller through the real level controller and preference store (GameFixture), and the real
// game scene (GameApp, headless, the shipped data).
#include "game/view/VisualController.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/Texture.h"
#include "game/campaign/LevelController.h"
#include "game/core/StaticHelper.h"
#include "game/level/EnvironmentModule.h"
#include "game/level/LevelLayout.h"
#include "game/level/SceneryRegistry.h"
#include "game/level/SharedMaterials.h"
#include "game/services/Obrik.h"
#include "game/services/PersistentData.h"
#include "game/startup/GameApp.h"
#include "game/view/CameraViewController.h"
#include "game/view/VisualPresetFile.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using game::EnvironmentModule;
using game::Obrik;
using game::PersistentData;
using game::StaticHelper;
using game::VisualController;
using game::VisualPreset;
using testsupport::FixtureLevel;
using testsupport::GameFixture;
using testsupport::LogCapture;
using testsupport::TempDir;

namespace {

const std::filesystem::path DATA = std::filesystem::path(RIVERSWEEP_SOURCE_DIR) / "data";

// A level, a visual controller with `count` presets and the configuration of one case.
struct RotationWorld : GameFixture {
    VisualController* controller = nullptr;
    // Plays the part of the game's completion signal: the controller listens to it from the
    // constructor on, and Play raises it for each 'C'.
    engine::Event<> levelCompleted;

    // The order matters. The configuration is global, so it is reset and filled before anything is
    // built, and the presets and the listener are in place before the first frame loads the level.
    // An empty `stored` means that no record is written.
    RotationWorld(int count, int threshold, bool enabled, int color, const std::string& list,
                  const std::string& stored = "") {
        Obrik::Reset();
        Obrik::gameConfig().environment_rotation_threshold = threshold;
        Obrik::gameConfig().environment_rotation_enabled = enabled ? 1 : 0;
        Obrik::gameConfig().environment_color = color;
        Obrik::gameConfig().environment_rotation_list = list;
        // Written before the controller is created, so that the record is already there when the
        // controller reads its data.
        if (!stored.empty()) prefs.SetString(VisualController::DATA_KEY, stored);
        mainLevels.levels = {FixtureLevel::Straight(30.0f).MakeTemplate()};
        Build();
        controller = &Scene().CreateObject("VisualController").AddComponent<VisualController>();
        StaticHelper::visualController = controller;
        for (int i = 0; i < count; ++i) {
            VisualPreset preset;
            preset.name = "preset" + std::to_string(i);
            // All presets are added before the first load. currentVisual points into this vector,
            // and growing it later could move the elements and leave that pointer dangling.
            controller->visuals.push_back(preset);
        }
        controller->ListenForCompletedLevels(levelCompleted);
        Frames(1); // the stored level loads
    }
    // The configuration outlives the fixture, so without this reset one test's settings would
    // reach the next.
    ~RotationWorld() override { Obrik::Reset(); }

    // The index of the preset applied last, -1 for none.
    int Shown() const {
        if (!controller->currentVisual) return -1;
        // Subtracting the vector's start from the pointer gives the index. This holds only while
        // currentVisual points at an element of visuals and not at a copy.
        return static_cast<int>(controller->currentVisual - controller->visuals.data());
    }
    // "L": the level is loaded again (the first load has happened), "C": a level is completed. The shown
    // preset after each load, the first load included.
    std::vector<int> Play(const std::string& script) {
        // The preset of the first load, done in the constructor, opens the list, so the result has
        // one entry more than the script has 'L' steps.
        std::vector<int> shown = {Shown()};
        for (char step : script) {
            if (step == 'C') levelCompleted.Raise();
            if (step == 'L') {
                // Cleared before the load, so that a load which applies no preset reads as -1
                // instead of repeating the preset shown before.
                controller->currentVisual = nullptr;
                levelController->LoadLevelFromIndex();
                shown.push_back(Shown());
            }
        }
        return shown;
    }
};

// One row of the rotation table: the configuration, the record stored beforehand (empty for none),
// the script for Play, the presets expected after each load, and the record expected in memory at
// the end. `after` is written as completions since the last change, then the environment index.
struct RotationCase {
    const char* what;
    int presets;
    int threshold;
    bool enabled;
    int color;
    const char* list;
    const char* stored;
    const char* script;
    std::vector<int> shown;
    VisualController::Data after;
};

// A completion only raises the counter. The next load compares it with the threshold and, once
// that is reached, sets the counter to 0 and, with rotation on, raises the index by one. The
// preset is then the configured colour plus the index, or the list entry at the index if there is
// a list, and both the list and the presets wrap around.
TEST(VisualController, RotatesThroughThePresetsAsTheConfigurationSays) {
    // The first row, traced: the first load shows (1 + 0) % 3 = 1. One completion is below the
    // threshold of 2, so the next load shows 1 again. The second completion makes the index 1,
    // giving (1 + 1) % 3 = 2, which the third leaves alone. The fourth makes the index 2, and (1 +
    // 2) % 3 = 0. In the "[4,1]" row the entry 4 wraps to preset 4 % 3 = 1, and the configured
    // colour is not added to it.
    const RotationCase cases[] = {
        {"threshold 2 from colour 1", 3, 2, true, 1, "[]", "", "CLCLCLCL", {1, 1, 2, 2, 0}, {0, 2}},
        {"order override", 3, 1, true, 0, "[2,0]", "", "CLCL", {2, 0, 2}, {0, 2}},
        {"the list wraps as the presets do", 3, 1, true, 1, "[4,1]", "", "CLCL", {1, 1, 1}, {0, 2}},
        {"rotation disabled", 3, 1, false, 0, "[]", "", "CLCL", {0, 0, 0}, {0, 0}},
        {"a retry after a crash does not count", 3, 1, true, 0, "[]", "", "LLCLL", {0, 0, 0, 1, 1}, {0, 1}},
        {"the first load never advances",
         3,
         1,
         true,
         0,
         "[]",
         R"({"levelsWithoutEnvironmentChange":5,"environmentIndex":4})",
         "L",
         {1, 2},
         {0, 5}},
        {"a threshold of 0 counts as 1", 3, 0, true, 0, "[]", "", "LL", {0, 0, 0}, {0, 0}},
        {"a negative index shows nothing", 3, 1, true, -1, "[]", "", "CL", {-1, 0}, {0, 1}},
        {"a negative list entry shows nothing", 3, 1, true, 0, "[-1]", "", "L", {-1, -1}, {0, 0}},
        {"no presets", 0, 1, true, 0, "[]", "", "CL", {-1, -1}, {0, 1}},
    };
    // Some rows need care. The stored counter of 5 advances the index by one step, from 4 to 5,
    // and not by five. If a threshold of 0 were taken literally, each load would advance, since 0
    // completions would already reach it. With the colour -1 nothing is shown until the index is
    // 1, because -1 + 1 = 0. With no presets the index still moves on, but there is nothing to
    // apply and no remainder may be taken by zero.
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a new world, so neither the counter nor a stored record carries over from
        // the row before.
        RotationWorld world(c.presets, c.threshold, c.enabled, c.color, c.list, c.stored);
        EXPECT_EQ(world.Play(c.script), c.shown);
        EXPECT_EQ(world.controller->data.levelsWithoutEnvironmentChange,
                  c.after.levelsWithoutEnvironmentChange);
        EXPECT_EQ(world.controller->data.environmentIndex, c.after.environmentIndex);
    }
}

TEST(VisualController, TheCounterIsStoredAtEachThresholdEvenWithRotationOff) {
    RotationWorld world(3, 2, false, 0, "[]");
    // Two completions reach the threshold of 2, so the load sets the counter back to 0 and writes
    // the record, while the index stays at 0 because rotation is off.
    world.Play("CCL");
    const auto stored = PersistentData::LoadJsonData<VisualController::Data>(VisualController::DATA_KEY);
    EXPECT_EQ(stored.levelsWithoutEnvironmentChange, 0);
    EXPECT_EQ(stored.environmentIndex, 0);
    // The two zeros above would also fit a Data that was never stored. The key shows that a write
    // took place.
    EXPECT_TRUE(world.prefs.HasKey(VisualController::DATA_KEY));
    // Completions since the last advance live in memory only.
    world.Play("C");
    EXPECT_EQ(world.controller->data.levelsWithoutEnvironmentChange, 1);
    EXPECT_EQ(PersistentData::LoadJsonData<VisualController::Data>(VisualController::DATA_KEY)
                  .levelsWithoutEnvironmentChange,
              0);
}

TEST(VisualController, TheRecordRoundTripsAndABrokenOneStartsAtZeroWithAWarning) {
    {
        // The braces end this world before the broken records are tried, so its destructor does
        // not reset the configuration of a later one.
        RotationWorld world(3, 1, true, 0, "[]");
        world.Play("CLCL");
        // The exact text pins the field names and their order. A renamed field would no longer
        // match the records already stored.
        EXPECT_EQ(world.prefs.GetString(VisualController::DATA_KEY),
                  R"({"levelsWithoutEnvironmentChange":0,"environmentIndex":2})");
        // Two different values, neither of them zero, so that swapped or dropped fields would be
        // noticed.
        const VisualController::Data saved{3, 7};
        PersistentData::SaveJsonData(saved, VisualController::DATA_KEY);
        const auto loaded = PersistentData::LoadJsonData<VisualController::Data>(VisualController::DATA_KEY);
        EXPECT_EQ(loaded.levelsWithoutEnvironmentChange, 3);
        EXPECT_EQ(loaded.environmentIndex, 7);
    }
    // Four ways to be broken: text that is not JSON, an array in place of an object, a field of
    // the wrong type, and a number far beyond a 32-bit integer. Each must give the zero record as
    // a whole.
    for (const char* broken :
         {"{not json", "[1, 2]", R"({"environmentIndex": "two"})", R"({"environmentIndex": 1e12})"}) {
        SCOPED_TRACE(broken);
        // Capturing starts before the world is built, because the record is read while the world
        // is being set up.
        LogCapture log;
        RotationWorld world(3, 1, true, 0, "[]", broken);
        EXPECT_EQ(world.controller->data.levelsWithoutEnvironmentChange, 0);
        EXPECT_EQ(world.controller->data.environmentIndex, 0);
        // A broken record does not stop the level from being dressed: colour 0 plus index 0 gives
        // the first preset.
        EXPECT_EQ(world.Shown(), 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "VISUAL_DATA"), 1);
    }
}

// The real game scene, its shipped presets and levels.
class VisualsInTheGameScene : public ::testing::Test {
protected:
    // Both files are written before the app is made, so that it starts with them. The LEVEL_DATA
    // entry is itself JSON text kept in a string, hence the escaped quotes. If an assertion fails
    // here, the test body is skipped but TearDown still runs.
    void SetUp() override {
        game::LaunchOptions options;
        options.headless = true;
        options.saveDir = save.Path().string();
        options.dataDir = DATA.string();
        // A main level with obstacles and tree and medium slots, shown in the second preset.
        TempDir::WriteFile(save.Path() / "prefs.json",
                           R"({"version": 1, "entries": {"LEVEL_DATA": "{\"levelIndex\":11}"}})");
        TempDir::WriteFile(save.Path() / "config.json", R"({"environment_color": 1})");
        options.configFile = (save.Path() / "config.json").string();
        app = std::make_unique<game::GameApp>(options);
        ASSERT_TRUE(app->Start());
        // Start alone is not enough: the level and its preset arrive while frames run. The wait
        // gives up at its limit of 600 instead of hanging.
        ASSERT_TRUE(app->GetEngine().RunUntil(
            [] { return StaticHelper::visualController && StaticHelper::visualController->currentVisual; },
            600));
        controller = StaticHelper::visualController;
    }

    // Slot type to the names of the pieces the slots of the current level hold, all slots together.
    void TearDown() override {
        // The app goes first, so nothing in it still runs when the configuration is reset.
        // `controller` points into the app's scene and must not be used after this.
        app.reset();
        Obrik::Reset();
    }

    // Piece names from the live slots only, grouped by slot type. A type whose slots are all empty
    // gets no entry in the map.
    std::map<EnvironmentModule::TYPE, std::vector<std::string>> SlotPieces() const {
        std::vector<EnvironmentModule*> slots;
        StaticHelper::levelController->currentLevel->Object().GetComponentsInChildren(slots);
        std::map<EnvironmentModule::TYPE, std::vector<std::string>> pieces;
        for (EnvironmentModule* slot : slots) {
            // A slot that was swapped out can still be found below the level. Counting it would
            // mix the old preset's pieces with the new ones.
            if (slot->Object().IsDestroyed()) continue;
            for (engine::SceneObject* child : slot->Object().Children())
                pieces[slot->type].push_back(child->name);
        }
        return pieces;
    }
    // The number of slots not marked destroyed, taken before and after a change of preset to show
    // that slots are replaced one for one.
    int LiveSlots() const {
        std::vector<EnvironmentModule*> slots;
        StaticHelper::levelController->currentLevel->Object().GetComponentsInChildren(slots, true);
        int live = 0;
        for (EnvironmentModule* slot : slots)
            live += slot->Object().IsDestroyed() ? 0 : 1;
        return live;
    }
    // The materials the renderers below the current level draw with.
    std::vector<const engine::Material*> LevelMaterials() const {
        std::vector<engine::MeshRenderer*> renderers;
        StaticHelper::levelController->currentLevel->Object().GetComponentsInChildren(renderers);
        std::vector<const engine::Material*> drawn;
        for (engine::MeshRenderer* renderer : renderers)
            drawn.push_back(renderer->SharedMaterial().get());
        return drawn;
    }
    // Compares addresses, not colours. A renderer drawing with a copy of the material would look
    // the same at first, but recolouring the shared one would not reach it.
    bool Draws(const std::shared_ptr<engine::Material>& material) const {
        const std::vector<const engine::Material*> drawn = LevelMaterials();
        return std::find(drawn.begin(), drawn.end(), material.get()) != drawn.end();
    }

    // Declared before the app, so the folder with the save files is removed only after the app is
    // gone.
    TempDir save;
    std::unique_ptr<game::GameApp> app;
    VisualController* controller = nullptr;
};

TEST_F(VisualsInTheGameScene, APresetRecoloursTheSharedMaterialsAndSwapsTheScenery) {
    // Fatal on failure, because the loop below uses the indices up to 3.
    ASSERT_GE(controller->visuals.size(), 4u) << "the shipped presets";
    // The configuration from SetUp asks for colour 1, which is the second preset.
    EXPECT_EQ(controller->currentVisual, &controller->visuals[1]);
    // Every surface a preset recolours is one material that the level really draws with.
    for (const auto* material :
         {&controller->groundMaterial, &controller->waterMaterial, &controller->dirtWaterMaterial,
          &controller->sandMaterial, &controller->obstaclesMaterial, &controller->trashMaterial,
          &controller->foliageMaterial, &controller->shadowMaterial}) {
        // Fatal on failure, since the next line reads the material's name through the pointer.
        ASSERT_TRUE(*material);
        EXPECT_TRUE(Draws(*material)) << (*material)->name;
    }
    const int slotCount = LiveSlots();
    ASSERT_GT(slotCount, 0);

    // The second preset is showing at the start, so each step in this order is a real change, and
    // the last one returns to a preset that was shown before.
    for (std::size_t index : {2u, 0u, 3u, 1u}) {
        const VisualPreset& preset = controller->visuals[index];
        SCOPED_TRACE(preset.name);
        controller->ApplyVisual(preset);
        // The slots are looked at only after a frame has run, when the swap has taken effect.
        app->Frame();
        EXPECT_EQ(controller->groundMaterial->Color(), preset.groundColor);
        EXPECT_EQ(controller->waterMaterial->Color(), preset.waterColor);
        EXPECT_EQ(controller->dirtWaterMaterial->Color(), preset.dirtWaterColor);
        EXPECT_EQ(controller->sandMaterial->Color(), preset.sandColor);
        EXPECT_EQ(controller->shadowMaterial->Color(), preset.shadowColor);
        EXPECT_EQ(controller->foliageMaterial->Color(), preset.foliageColor);
        // The obstacles and the trash change through their texture, while the surfaces above
        // change through the material's colour.
        EXPECT_EQ(controller->obstaclesMaterial->MainTexture(), preset.obstaclesTexture);
        EXPECT_EQ(controller->trashMaterial->MainTexture(), preset.trashTexture);
        EXPECT_EQ(StaticHelper::cameraViewController->cam->skyTopColor, preset.skyTopColor);
        // Each slot now holds the preset's pieces for its type, and no slot was lost or added.
        EXPECT_EQ(LiveSlots(), slotCount);
        for (const auto& [type, pieces] : SlotPieces()) {
            SCOPED_TRACE(std::string(EnvironmentModule::TypeName(type)));
            // A copy of the template tells which piece names the preset has for this type. It is
            // made outside the level, so it does not disturb the slot count, and it is destroyed
            // once the names are read.
            engine::SceneObject& made = preset.PrefabFor(type).Instantiate(app->GetEngine().ActiveScene());
            std::vector<std::string> expected;
            for (engine::SceneObject* child : made.Children())
                expected.push_back(child->name);
            made.Destroy();
            // Checked in one direction only: each piece found must belong to the preset, but a
            // slot may hold fewer pieces than its template.
            for (const std::string& piece : pieces)
                EXPECT_NE(std::find(expected.begin(), expected.end(), piece), expected.end()) << piece;
        }
    }
}

TEST_F(VisualsInTheGameScene, APresetChangeRaisesOnVisualChangedOnce) {
    int raised = 0;
    const engine::Subscription subscription = controller->OnVisualChanged.Subscribe([&raised] { ++raised; });
    // Applied through the preset itself, not through the controller. It must still raise the
    // controller's event and leave currentVisual on the element in the vector, not on a copy.
    controller->visuals[0].Apply();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(controller->currentVisual, &controller->visuals[0]);
}

// Every prop motion a shipped preset names lands on a node of that name in the pieces the game builds (the
// shipped models), so a misspelt node cannot leave a prop standing still unnoticed.
TEST_F(VisualsInTheGameScene, EveryShippedMotionFindsItsNodeInThePiecesTheGameBuilds) {
    // Counts the motions checked, since the loops below would pass without testing anything if no
    // file named one.
    int motions = 0;
    for (const VisualPreset& preset : controller->visuals) {
        SCOPED_TRACE(preset.name);
        // The preset's name is its file name without the extension. The last two arguments make
        // the parser throw on bad JSON and skip comments in the file.
        const nlohmann::json file = nlohmann::json::parse(
            TempDir::ReadFile(DATA / "presets" / (preset.name + ".json")), nullptr, true, true);
        for (const auto& [type, slot] : file["scenery"].items()) {
            if (!slot.contains("motions")) continue;
            const engine::Template* prefab = nullptr;
            // The file names the slot type as text, so the matching template is found by comparing
            // that text with the name of each type up to Start.
            for (int t = 0; t <= static_cast<int>(EnvironmentModule::TYPE::Start); ++t)
                if (EnvironmentModule::TypeName(static_cast<EnvironmentModule::TYPE>(t)) == type)
                    prefab = &preset.PrefabFor(static_cast<EnvironmentModule::TYPE>(t));
            ASSERT_NE(prefab, nullptr) << type;
            // Built straight from the template, so types that the current level has no slot for
            // are checked too.
            engine::SceneObject& made = prefab->Instantiate(app->GetEngine().ActiveScene());
            for (const nlohmann::json& motion : slot["motions"]) {
                ++motions;
                const std::string node = motion["node"];
                // A component reports its type name with the namespace, so "ConstantRotation" in
                // the file is compared as "game::ConstantRotation".
                const std::string kind = "game::" + motion["type"].get<std::string>();
                bool found = false;
                // One match is enough: the node may be in just one of the slot's pieces, but the
                // component must sit on that node and not merely somewhere in the piece.
                for (engine::SceneObject* piece : made.Children())
                    if (engine::SceneObject* moved = engine::ModelLibrary::FindNode(*piece, node))
                        for (const engine::Component* component : moved->GetComponents<engine::Component>())
                            found = found || component->TypeName() == kind;
                EXPECT_TRUE(found) << type << ": " << node << " moved by " << kind;
            }
            made.Destroy();
        }
    }
    EXPECT_GE(motions, 5) << "every kind of prop motion is used by some preset";
}

// The whole chain in play: the bot finishes the first level through the real finish line, the game
// controller's completion reaches the visual controller, and the next level wears the next preset.
TEST(VisualsInPlay, FinishingALevelWithRotationOnShowsTheNextPresetOnTheNextLevel) {
    TempDir save;
    TempDir::WriteFile(save.Path() / "config.json", R"({"environment_rotation_enabled": 1})");
    game::LaunchOptions options;
    options.headless = true;
    options.autoplay = true;
    // A fixed seed, so that the bot's run can be repeated.
    options.seed = 1;
    options.saveDir = save.Path().string();
    options.dataDir = DATA.string();
    options.configFile = (save.Path() / "config.json").string();
    game::GameApp app(options);
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(app.GetEngine().RunUntil(
        [] { return StaticHelper::visualController && StaticHelper::visualController->currentVisual; }, 600));
    VisualController* controller = StaticHelper::visualController;
    EXPECT_EQ(controller->currentVisual, &controller->visuals[0]);
    // Waits up to 7200 frames, two minutes at 60 a second, for the bot to finish and the next
    // level to load. The wait ends at the change of preset, so the checks below see the state
    // right after it.
    ASSERT_TRUE(app.GetEngine().RunUntil(
        [controller] { return controller->currentVisual == &controller->visuals[1]; }, 60 * 120));
    // An index of 1 shows that a single finished level was enough to change the preset.
    EXPECT_EQ(StaticHelper::levelController->data.levelIndex, 1);
    // The record is already stored while the game is still running, not first when it closes.
    EXPECT_EQ(app.GetPrefs().GetString(VisualController::DATA_KEY),
              R"({"levelsWithoutEnvironmentChange":0,"environmentIndex":1})");
    EXPECT_EQ(controller->groundMaterial->Color(), controller->visuals[1].groundColor);
    app.GetEngine().RunFrames(1);
    Obrik::Reset();
}

} // namespace
