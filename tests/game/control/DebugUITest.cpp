// The debug menu in the real game scene, started the way the executable starts it (GameApp, headless, a save
// folder of its own), opened by a tap on the debug button and worked with the finger.
#include "game/control/DebugUI.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/TouchInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/boat/Boat.h"
#include "game/boat/BoatAudio.h"
#include "game/boat/BoatVisual.h"
#include "game/boat/BoatVisualData.h"
#include "game/campaign/LevelController.h"
#include "game/control/DeveloperActions.h"
#include "game/control/GameController.h"
#include "game/core/StaticHelper.h"
#include "game/customize/UnlockSystem.h"
#include "game/devtools/DebugListScroll.h"
#include "game/devtools/DebugMenuLayout.h"
#include "game/devtools/DisableIfReleaseBuild.h"
#include "game/level/LevelLayout.h"
#include "game/startup/GameApp.h"
#include "game/ui/CanvasSetup.h"
#include "game/ui/UIDirector.h"
#include "game/ui/screens/AndroidRate.h"
#include "game/view/CameraViewController.h"
#include "game/view/VisualController.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

using game::DebugUI;
using game::StaticHelper;
using testsupport::LogCapture;
using testsupport::TempDir;

namespace {

// Built from the source directory and not the working directory, so the tests find the real game
// data wherever they are started.
const std::filesystem::path DATA = std::filesystem::path(RIVERSWEEP_SOURCE_DIR) / "data";

// Each entry in prefs.json is a string that itself holds JSON, as in
// {"entries":{"LEVEL_DATA":"{\"levelIndex\":1}"}}, so it is parsed twice. The result is null when
// the file does not parse or the key is absent, and a discarded value when the inner text is
// broken; neither parse throws.
nlohmann::json StoredRecord(const std::filesystem::path& saveDir, const char* key) {
    const nlohmann::json prefs =
        nlohmann::json::parse(TempDir::ReadFile(saveDir / "prefs.json"), nullptr, false);
    if (prefs.is_discarded() || !prefs.contains("entries") || !prefs["entries"].contains(key)) return nullptr;
    return nlohmann::json::parse(prefs["entries"][key].get<std::string>(), nullptr, false);
}

// A save folder holding these records before the game starts.
void StoreBefore(const std::filesystem::path& saveDir,
                 const std::vector<std::pair<std::string, std::string>>& records) {
    engine::Prefs prefs;
    // Needed even though there is no file yet: Flush takes no path, so this call is what tells the
    // prefs where to write.
    prefs.Load(saveDir / "prefs.json");
    for (const auto& [key, text] : records)
        prefs.SetString(key, text);
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but
    // carries on.
    ASSERT_TRUE(prefs.Flush());
}

// One run of the app with helpers that act on it as a finger would. They reach the game through
// the global StaticHelper pointers, so two of these should not be alive together; the restart test
// ends its first game in a block of its own.
struct Game {
    explicit Game(const std::filesystem::path& saveDir) : app(Options(saveDir)) {}

    // Static because it runs in the constructor's initializer, before app exists.
    static game::LaunchOptions Options(const std::filesystem::path& saveDir) {
        game::LaunchOptions options;
        options.headless = true;
        options.saveDir = saveDir.string();
        options.dataDir = DATA.string();
        // A fixed seed keeps one run like the next.
        options.seed = 1;
        return options;
    }

    // The scene is waited for only if the app itself started. A test that has to step in between
    // calls the two halves separately.
    bool Start() { return app.Start() && ReachTheGameScene(); }
    // After Start: the loading scene still runs.
    bool ReachTheGameScene() {
        // The loading scene has neither object, so both being set marks the game scene. The limit
        // of 600 turns a load that hangs into a false result.
        return app.GetEngine().RunUntil([] { return StaticHelper::boat && StaticHelper::debugUI; }, 600);
    }
    engine::Engine& Engine() { return app.GetEngine(); }
    engine::TouchInput& Touch() { return *Engine().GetSystem<engine::TouchInput>(); }
    float TimeScale() { return Engine().GetClock().TimeScale(); }
    DebugUI& Menu() { return *StaticHelper::debugUI; }

    // A finger down and up again in the middle of `rect`, as it was last laid out.
    void Tap(const engine::UIRect& rect) { TapAt(rect.ScreenRect().Center()); }
    // One frame runs with the finger down and one after it is lifted, so the game sees the two
    // states apart and the effect of the tap is in place on return.
    void TapAt(glm::vec2 pixels) {
        Touch().Press(0, pixels);
        app.Frame();
        Touch().Release(0, pixels);
        app.Frame();
    }
    void Open() {
        app.Frame(); // the debug button laid out
        // Looked up by its full path below the debug canvas, so renaming any object on the way
        // makes the search return null.
        engine::SceneObject* button = Engine().ActiveScene().Find(
            std::string(game::DebugMenuLayout::CANVAS_NAME) + "/SafeArea/DebugButton");
        ASSERT_NE(button, nullptr);
        Tap(*button->GetComponent<engine::UIRect>());
        ASSERT_TRUE(Menu().IsOpen());
    }
    // The control whose label starts with `label`, scrolled into the window.
    engine::SceneObject& Row(const std::string& label) {
        for (engine::SceneObject* row : Menu().itemList->Children()) {
            // A prefix test, since labels carry changing values such as "Level 1". The first match
            // in list order wins, so a label must be long enough to be unique: "Level" does not
            // match "UI Hide Level 0", and "Boat 0 [" keeps clear of "Boat Speed".
            if (DebugUI::LabelOf(*row).rfind(label, 0) != 0) continue;
            auto* scroll = Menu().itemList->Parent()->GetComponent<game::DebugListScroll>();
            const auto& rowRect = *row->GetComponent<engine::UIRect>();
            const auto& window = scroll->viewport->CanvasBounds();
            // Its top at the window's top, as far as the list scrolls.
            scroll->ScrollTo(scroll->Scrolled() + window.max.y - rowRect.CanvasBounds().max.y);
            // Lays the list out again; a tap aims at the last laid out rectangle and would
            // otherwise land where the row used to be.
            app.Frame();
            return *row;
        }
        ADD_FAILURE() << "no row " << label;
        // A reference has to be returned whatever happens; the failure above has already marked
        // the test.
        return *Menu().itemList;
    }
    // The child must exist and carry a UIRect. Plain buttons are tapped on "Background", stepping
    // rows on "Left" or "Right", the slider on "Slider" and the check box on "Box".
    void TapChild(engine::SceneObject& row, const char* child) {
        Tap(*row.Find(child)->GetComponent<engine::UIRect>());
    }

    game::GameApp app;
};

} // namespace

TEST(DebugUI, TheDebugButtonOpensTheMenuWhichPausesTheGameUntilItsCloseButton) {
    // Declared before the game, so it is destroyed after it and the folder is still there while
    // the app shuts down.
    TempDir save;
    Game game(save.Path());
    ASSERT_TRUE(game.Start());
    EXPECT_FALSE(game.Menu().IsOpen());
    game.Open();
    EXPECT_FLOAT_EQ(game.TimeScale(), 0.0f);
    const float progress = StaticHelper::boat->progressOnPath;
    // The boat is told to drive, so that standing still can only come from the stopped clock.
    StaticHelper::boat->accelerating = true;
    game.app.Frame();
    EXPECT_FLOAT_EQ(StaticHelper::boat->progressOnPath, progress) << "nothing moves while it is open";

    // Something else changes the time scale meanwhile; closing still gives full speed.
    game.Engine().GetClock().SetTimeScale(0.4f);
    game.TapChild(game.Row("CLOSE"), "Background");
    EXPECT_FALSE(game.Menu().IsOpen());
    EXPECT_FLOAT_EQ(game.TimeScale(), 1.0f);
    // Closing has written the record by the end of the tap. No control was touched, so these are
    // the default values.
    EXPECT_EQ(StoredRecord(save.Path(), DebugUI::VALUES_KEY),
              nlohmann::json::parse(R"({"antialiasing":0,"devCustomize":false,"peepScale":1.0})"));

    // The controls are built once and kept.
    const std::size_t rows = game.Menu().itemList->Children().size();
    game.Open();
    EXPECT_EQ(game.Menu().itemList->Children().size(), rows);
}

TEST(DebugUI, EachControlActsThroughTheRealScene) {
    // The loop below makes the first tap, on part, and check runs after it, so each check starts
    // from a state that is already one tap on.
    struct Case {
        const char* row;
        const char* part; // the child the finger taps
        std::function<void(Game&, engine::SceneObject&, const std::filesystem::path& save)> check;
    };
    const Case cases[] = {
        {"Add 500 Coins", "Background",
         [](Game&, engine::SceneObject&, const std::filesystem::path&) {
             // A new save has no coins, so exactly 500 also shows that one tap counts once.
             EXPECT_EQ(StaticHelper::gameController->data.coins, 500);
         }},
        {"UI Hide Level", "Right",
         [](Game& game, engine::SceneObject& row, const std::filesystem::path&) {
             EXPECT_EQ(DebugUI::LabelOf(row), "UI Hide Level 1");
             auto* screens = game.Engine().ActiveScene().Find("UICanvas");
             ASSERT_NE(screens->GetComponent<engine::GroupFader>(), nullptr);
             EXPECT_FLOAT_EQ(screens->GetComponent<engine::GroupFader>()->alpha, 0.0f);
             EXPECT_TRUE(game.Menu().IsOpen()) << "the menu is on a canvas of its own";
             // Either arrow alternates between the two levels.
             for (const char* side : {"Left", "Left", "Right"})
                 game.TapChild(row, side);
             // Three taps from level 1 go 0, 1, 0.
             EXPECT_EQ(DebugUI::LabelOf(row), "UI Hide Level 0");
             EXPECT_FLOAT_EQ(screens->GetComponent<engine::GroupFader>()->alpha, 1.0f);
         }},
        {"Level", "Left",
         [](Game& game, engine::SceneObject& row, const std::filesystem::path& save) {
             // At the first level the left arrow reloads it.
             EXPECT_EQ(DebugUI::LabelOf(row), "Level 1");
             // The label is one above the stored index: index 0 reads "Level 1". The left tap has
             // nowhere lower to go, so the index stays at 0.
             EXPECT_EQ(StaticHelper::levelController->data.levelIndex, 0);
             game.TapChild(row, "Right");
             game.app.Frame();
             EXPECT_EQ(DebugUI::LabelOf(row), "Level 2");
             EXPECT_EQ(StaticHelper::levelController->data.levelIndex, 1);
             // The name comes from the real campaign data, where index 1 is the second tutorial;
             // reordering the campaign changes what is expected here.
             EXPECT_EQ(StaticHelper::levelController->currentLevel->Object().name, "tutorial_02");
             EXPECT_EQ(StoredRecord(save, "LEVEL_DATA")["levelIndex"], 1);
         }},
        {"Boat Speed", "Slider",
         [](Game&, engine::SceneObject& row, const std::filesystem::path&) {
             // The middle of the track is the middle of 1..30.
             EXPECT_NEAR(StaticHelper::boat->maxSpeed, 15.5f, 0.5f);
             // Compared with the speed the boat really has, not with a fixed "15.50", because the
             // tap may land slightly off the middle.
             EXPECT_EQ(row.Find("Value")->GetComponent<engine::Text>()->text,
                       fmt::format("{:.2f}", StaticHelper::boat->maxSpeed));
         }},
        {"Visual", "Left",
         [](Game& game, engine::SceneObject& row, const std::filesystem::path&) {
             // From entry 0 the left arrow wraps to the last theme, and the right one back to the first.
             game::VisualController& visuals = *StaticHelper::visualController;
             const int last = static_cast<int>(visuals.visuals.size()) - 1;
             // With a single theme, wrapping would end on the same entry and the checks below
             // would prove nothing.
             ASSERT_GE(last, 1);
             EXPECT_EQ(DebugUI::LabelOf(row), fmt::format("Visual {}", last));
             EXPECT_EQ(visuals.data.environmentIndex, last);
             // Compares addresses: currentVisual has to point into the visuals list itself, and a
             // copy with equal contents would not do.
             EXPECT_EQ(visuals.currentVisual, &visuals.visuals.back());
             game.TapChild(row, "Right");
             EXPECT_EQ(DebugUI::LabelOf(row), "Visual 0");
             EXPECT_EQ(visuals.data.environmentIndex, 0);
             EXPECT_EQ(visuals.currentVisual, &visuals.visuals.front());
         }},
        {"Boat 0 [", "Right",
         [](Game& game, engine::SceneObject& row, const std::filesystem::path&) {
             game::VisualController& visuals = *StaticHelper::visualController;
             ASSERT_GE(visuals.boatVisuals.size(), 2u);
             // The skin goes on the real boat: its model and its sounds.
             const auto wears = [](const game::BoatVisualData& skin) {
                 const game::Boat& boat = *StaticHelper::boat;
                 // The model is recognised by its prefab's name, while the sounds must point at
                 // the very same skin object.
                 EXPECT_EQ(boat.boatVisual->boatVisual->name, skin.prefabBoat.Name());
                 EXPECT_EQ(boat.Object().GetComponent<game::BoatAudio>()->visualData, &skin);
             };
             const game::BoatVisualData& second = *visuals.boatVisuals[1];
             EXPECT_EQ(DebugUI::LabelOf(row), fmt::format("Boat 1 [{}]", second.name));
             EXPECT_EQ(visuals.currentBoatVisual, &second);
             wears(second);
             // From skin 1 the first left arrow gives 0 and the second wraps to the last skin.
             game.TapChild(row, "Left");
             game.TapChild(row, "Left");
             const game::BoatVisualData& last = *visuals.boatVisuals.back();
             EXPECT_EQ(DebugUI::LabelOf(row),
                       fmt::format("Boat {} [{}]", visuals.boatVisuals.size() - 1, last.name));
             wears(last);
             EXPECT_EQ(StaticHelper::unlockSystem->selectedItem, "tug") << "the row does not select";
         }},
        {"DEV CUSTOMIZE", "Box",
         [](Game& game, engine::SceneObject&, const std::filesystem::path&) {
             EXPECT_TRUE(game.Menu().values.devCustomize);
         }},
        {"Teleport To Finish", "Background",
         [](Game&, engine::SceneObject&, const std::filesystem::path&) {
             // The open menu holds the time scale at zero, so the boat stays where it was put,
             // 0.01 short of the finish, and so narrow a tolerance can hold.
             EXPECT_NEAR(StaticHelper::boat->progressOnPath,
                         StaticHelper::levelController->currentLevel->GetNormalizedFinishDistance() - 0.01f,
                         1e-4f);
         }},
        {"Complete level", "Background",
         [](Game&, engine::SceneObject&, const std::filesystem::path&) {
             EXPECT_TRUE(StaticHelper::boat->finished);
             // A new save starts at index 0, so 1 means that the completion was counted once.
             EXPECT_EQ(StaticHelper::levelController->data.levelIndex, 1);
         }},
        {"Crash", "Background",
         [](Game&, engine::SceneObject&, const std::filesystem::path&) {
             EXPECT_FALSE(StaticHelper::boat->alive);
         }},
        {"Open AndroidRate", "Background",
         [](Game&, engine::SceneObject&, const std::filesystem::path&) {
             EXPECT_TRUE(StaticHelper::uiDirector->GetPanel<game::AndroidRate>()->IsVisible());
         }},
    };
    // Each case gets its own folder and its own game, so coins, level or skin changed by one case
    // cannot reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        TempDir save;
        Game game(save.Path());
        ASSERT_TRUE(game.Start());
        game.Open();
        // Found once, before the tap, and kept by reference: the tap may change the label, as from
        // "Boat 0 [" to "Boat 1 [", and the same search would then fail.
        engine::SceneObject& row = game.Row(c.row);
        game.TapChild(row, c.part);
        c.check(game, row, save.Path());
        EXPECT_TRUE(game.Menu().IsOpen()) << "only CLOSE closes it";
    }
}

TEST(DebugUI, TheCameraRowStepsThroughTheFramingsAndWrapsBothWays) {
    TempDir save;
    Game game(save.Path());
    ASSERT_TRUE(game.Start());
    const auto& presets = StaticHelper::cameraViewController->cameraPresets;
    // With one preset every step would stay on entry 0 and the directions could not be told apart.
    ASSERT_GE(presets.size(), 2u);
    game.Open();
    // Entry 0 first, whatever is in use.
    engine::SceneObject& row = game.Row(presets[0].name);
    // Row matches only the start of a label; this checks the whole of it.
    EXPECT_EQ(DebugUI::LabelOf(row), presets[0].name);
    // Each step starts where the last one ended. With three presets the row goes from 0 left to 2,
    // right to 0 and right to 1.
    const struct {
        const char* side;
        std::size_t expected;
    } steps[] = {{"Left", presets.size() - 1}, {"Right", 0}, {"Right", 1}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.side);
        game.TapChild(row, step.side);
        EXPECT_EQ(DebugUI::LabelOf(row), presets[step.expected].name);
        // Checked before it is dereferenced below; the row's label alone would not show that the
        // camera took the preset.
        ASSERT_TRUE(StaticHelper::cameraViewController->CurrentPreset());
        EXPECT_EQ(*StaticHelper::cameraViewController->CurrentPreset(), presets[step.expected]);
    }
}

TEST(DebugUI, TheListScrollsWithTheFingerAndStopsAtItsEnds) {
    TempDir save;
    Game game(save.Path());
    ASSERT_TRUE(game.Start());
    game.Open();
    auto& scroll = *game.Menu().itemList->Parent()->GetComponent<game::DebugListScroll>();
    ASSERT_GT(scroll.MaxScroll(), 0.0f) << "the rows are more than the window holds";
    const glm::vec2 middle = scroll.viewport->ScreenRect().Center();
    // A long drag upwards, starting on a button, scrolls to the end and presses nothing.
    const int coins = StaticHelper::gameController->data.coins;
    game.Touch().Press(0, middle);
    // Screen y grows downwards, unlike canvas y, so subtracting moves the finger up. Twenty moves
    // of 60 pixels make 1200, the point where it is then lifted, with a frame after each move so
    // that the game sees a drag and not a jump.
    for (int i = 1; i <= 20; ++i) {
        game.Touch().Move(0, middle - glm::vec2(0.0f, 60.0f * static_cast<float>(i)));
        game.app.Frame();
    }
    game.Touch().Release(0, middle - glm::vec2(0.0f, 1200.0f));
    game.app.Frame();
    // The drag asks for more than the list has left, so it ends exactly on the limit and does not
    // run past it.
    EXPECT_FLOAT_EQ(scroll.Scrolled(), scroll.MaxScroll());
    EXPECT_EQ(StaticHelper::gameController->data.coins, coins);
    // The last row is in the window now.
    const auto& last = *game.Menu().itemList->Children().back()->GetComponent<engine::UIRect>();
    // The half unit allows for rounding in the layout.
    EXPECT_GE(last.CanvasBounds().min.y, scroll.viewport->CanvasBounds().min.y - 0.5f);
    scroll.ScrollTo(-500.0f);
    EXPECT_FLOAT_EQ(scroll.Scrolled(), 0.0f);
}

TEST(DebugUI, TheDeveloperFlagIsStoredAtClosingAndInForceAfterARestart) {
    TempDir save;
    {
        // This game ends with the block, so the second one can know the flag only from the save
        // folder.
        Game game(save.Path());
        ASSERT_TRUE(game.Start());
        game.Open();
        game.TapChild(game.Row("DEV CUSTOMIZE"), "Box");
        game.TapChild(game.Row("CLOSE"), "Background");
        game.app.Frame();
    }
    EXPECT_EQ(StoredRecord(save.Path(), DebugUI::VALUES_KEY)["devCustomize"], true);
    Game again(save.Path());
    ASSERT_TRUE(again.Start());
    // The controls are built at the first opening, but the stored values are read without it, so
    // the flag holds even if nobody opens the menu.
    EXPECT_FALSE(again.Menu().initialized) << "never opened";
    EXPECT_TRUE(again.Menu().values.devCustomize);
}

TEST(DebugUI, ABrokenRecordKeepsWhatItCanAndTheRestOfTheSave) {
    // Fields fall back one by one. In the first record the text "yes" is refused and gives false,
    // while 2 and 0.5 are kept; in the second 1e40 is out of range and gives 0, while true is
    // kept. Text that is not a JSON object, even a valid array, gives every default.
    const struct {
        const char* stored;
        DebugUI::Values expected;
        const char* warning;
    } cases[] = {
        {R"({"antialiasing":2,"devCustomize":"yes","peepScale":0.5})",
         {2, false, 0.5f},
         "[DebugUI] DEBUGUI_VALUES: devCustomize: "},
        {R"({"antialiasing":1e40,"devCustomize":true})",
         {0, true, 1.0f},
         "[DebugUI] DEBUGUI_VALUES: antialiasing: "},
        {"{not json", {0, false, 1.0f}, "[DebugUI] DEBUGUI_VALUES: the stored text is not a JSON object"},
        {"[1, 2]", {0, false, 1.0f}, "[DebugUI] DEBUGUI_VALUES: the stored text is not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        TempDir save;
        // The coins record lies beside the broken one to show that the damage stays within its own
        // key, both in the running game and in the file.
        StoreBefore(save.Path(),
                    {{DebugUI::VALUES_KEY, c.stored}, {game::GameController::DATA_KEY, R"({"coins":120})"}});
        // Starts before the game does, because the warning is logged while the stored values are
        // being loaded.
        LogCapture log;
        Game game(save.Path());
        ASSERT_TRUE(game.Start());
        EXPECT_EQ(log.Count(c.warning), 1) << log.Dump();
        EXPECT_EQ(game.Menu().values.antialiasing, c.expected.antialiasing);
        EXPECT_EQ(game.Menu().values.devCustomize, c.expected.devCustomize);
        EXPECT_FLOAT_EQ(game.Menu().values.peepScale, c.expected.peepScale);
        EXPECT_EQ(StaticHelper::gameController->data.coins, 120);
        EXPECT_EQ(StoredRecord(save.Path(), game::GameController::DATA_KEY)["coins"], 120);
    }
}

TEST(DebugUI, AReleasePhoneBuildLeavesTheButtonAndMenuOutButStillLoadsTheFlag) {
    // The overlay stays if either flag is set: a developer build keeps it whatever
    // enabledInRelease says, and another build only when that is true.
    const struct {
        bool developerBuild;
        bool enabledInRelease;
        bool overlayKept;
    } cases[] = {{true, false, true}, {false, false, false}, {false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.developerBuild << c.enabledInRelease);
        TempDir save;
        StoreBefore(save.Path(), {{DebugUI::VALUES_KEY, R"({"devCustomize":true})"}});
        Game game(save.Path());
        // Starts the app alone, since Game::Start would run on into the game scene before the
        // handler below is subscribed.
        ASSERT_TRUE(game.app.Start());
        // The build setting as another kind of build would have it, set before the scene's first frame.
        engine::Subscription loaded = game.app.GetEngine().OnSceneLoaded.Subscribe([&](engine::Scene& scene) {
            // The handler is called for whichever scene is loaded, so both objects may be absent.
            if (auto* release = scene.GetEngine().FindFirst<game::DisableIfReleaseBuild>(true))
                release->developerBuild = c.developerBuild;
            if (StaticHelper::debugUI) StaticHelper::debugUI->enabledInRelease = c.enabledInRelease;
        });
        ASSERT_TRUE(game.ReachTheGameScene());
        game.app.Frame();
        engine::SceneObject* canvas = game.Engine().ActiveScene().Find(game::DebugMenuLayout::CANVAS_NAME);
        ASSERT_NE(canvas, nullptr);
        // The canvas is switched off and not removed, which is why it is still found above even
        // when the overlay is left out.
        EXPECT_EQ(canvas->ActiveSelf(), c.overlayKept);
        EXPECT_TRUE(game.Menu().values.devCustomize) << "the stored flag is loaded in every build";
        if (c.overlayKept) continue;
        // Where the button was, the finger drives the boat instead.
        game.TapAt({60.0f, 60.0f});
        EXPECT_FALSE(game.Menu().IsOpen());
    }
}

TEST(DebugUI, EveryDeveloperActionHasItsButtonInTheMenu) {
    TempDir save;
    Game game(save.Path());
    ASSERT_TRUE(game.Start());
    game.Open();
    // Goes through the table itself, so an action added there without a button in the menu fails
    // here.
    for (const game::DeveloperActions::Action& action : game::DeveloperActions::Table()) {
        SCOPED_TRACE(action.name);
        // Whole labels are compared, not prefixes, and a count of exactly 1 rules out a doubled
        // button as well as a missing one.
        int found = 0;
        for (engine::SceneObject* row : game.Menu().itemList->Children())
            if (DebugUI::LabelOf(*row) == action.name) ++found;
        EXPECT_EQ(found, 1);
    }
}
