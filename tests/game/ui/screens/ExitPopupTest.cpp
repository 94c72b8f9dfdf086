/*
 * Checks what the back key does on the menu and on the screens above it, and how the quit prompt
 * ends. A press goes in as a key, a frame runs, and the director's panels and popup queue show the
 * outcome: the menu queues the prompt, some screens close to the menu, others stay. Saving is
 * checked against a real file on disk. The waits between steps let screens and the prompt settle
 * before the next press or tap.
 */
#include "game/ui/screens/ExitPopup.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/UIRect.h"
#include "game/services/ObrikConsentDialog.h"
#include "game/services/PersistentData.h"
#include "game/ui/ConsentDialogLayout.h"
#include "game/ui/screens/AndroidRate.h"
#include "game/ui/screens/GameOver.h"
#include "game/ui/screens/GameWin.h"
#include "game/ui/screens/Gameplay.h"
#include "game/ui/screens/MainMenu.h"
#include "game/ui/screens/Settings.h"
#include "tests/game/ui/screens/ScreensTestWorlds.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

using screenstest::ScreensWorld;

namespace {

struct BackWorld : ScreensWorld {
    BackWorld() : ScreensWorld(2) {}
    game::ExitPopup& Exit() { return *director->GetPopup<game::ExitPopup>(); }
    // Escape serves as the back key here. The frame lets the screens see the press, so the outcome
    // can be read as soon as this returns.
    void Back() {
        Key(engine::Keyboard::ESCAPE);
        Frames(1);
    }
    // ScreenCenter and Tap count y from opposite edges of the 1920-high screen: a centre at y =
    // 400 is tapped at 1520.
    void TapOn(const engine::SceneObject& object) {
        const glm::vec2 at = screenstest::ScreenCenter(object);
        Tap({at.x, 1920.0f - at.y});
    }
};

} // namespace

TEST(ExitPopup, TheBackKeyOnTheMenuQueuesOnePromptHoweverOftenItIsPressed) {
    BackWorld world;
    world.StartWorld();
    ASSERT_TRUE(world.Menu().IsVisible());
    world.Back();
    EXPECT_TRUE(world.Exit().IsVisible());
    world.Seconds(0.5f);
    world.Back();
    world.Back();
    EXPECT_EQ(world.director->popupQueue.size(), 1u);
    EXPECT_TRUE(world.Exit().IsVisible());
    // Half a second has let the prompt reach full size; a pop-in begun again by the later presses
    // would show as another scale right after them.
    EXPECT_EQ(world.Exit().popup->GetTransform().LocalScale().x, 1.0f) << "the prompt stays where it was";
}

TEST(ExitPopup, NoClosesThePromptAndTheMenuGoesOn) {
    BackWorld world;
    world.StartWorld();
    world.Back();
    world.Seconds(0.5f);
    world.TapOn(world.Exit().noButton->Object());
    world.Seconds(0.5f);
    EXPECT_FALSE(world.Exit().IsVisible());
    EXPECT_TRUE(world.director->popupQueue.empty());
    EXPECT_TRUE(world.Menu().IsVisible());
    EXPECT_FALSE(world.engine.QuitRequested());
}

TEST(ExitPopup, YesWritesTheSaveBeforeItQuits) {
    testsupport::TempDir dir;
    BackWorld world;
    world.prefs.Load(dir.Path() / "prefs.json");
    world.prefs.SetString("LEVEL_DATA", screenstest::LevelRecord(2));
    world.StartWorld();
    world.gameController->AddCoins(37, false);
    world.Back();
    world.Seconds(0.5f);
    // Called directly, with no frame before the checks: the save has to reach the disk inside this
    // very call, not in some later frame.
    world.Exit().OnYesButton();
    EXPECT_TRUE(world.engine.QuitRequested());
    EXPECT_FALSE(world.prefs.IsDirty());
    std::ifstream file(dir.Path() / "prefs.json");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("37"), std::string::npos) << text.str();
}

TEST(ExitPopup, TheBackKeyClosesTheTopScreenWhereThatLosesNothingAndElsewhereDoesNothing) {
    struct Case {
        const char* name;
        std::function<void(BackWorld&)> open;
        std::function<bool(BackWorld&)> after; // what is on screen after the back key
    };
    const Case cases[] = {
        {"settings", [](BackWorld& w) { w.director->EnterPanel<game::Settings>(true); },
         [](BackWorld& w) { return w.Menu().IsVisible(); }},
        {"rate screen once its close button is in",
         [](BackWorld& w) {
             w.director->EnterPanel<game::AndroidRate>(true);
             w.Seconds(2.6f);
         },
         [](BackWorld& w) { return w.Menu().IsVisible(); }},
        {"rate screen in its first two seconds",
         [](BackWorld& w) { w.director->EnterPanel<game::AndroidRate>(true); },
         [](BackWorld& w) { return w.director->GetPanel<game::AndroidRate>()->IsVisible(); }},
        {"play", [](BackWorld& w) { w.director->EnterPanel<game::Gameplay>(true); },
         [](BackWorld& w) { return w.Play().IsVisible() && !w.Exit().IsVisible(); }},
        {"game over", [](BackWorld& w) { w.director->EnterPanel<game::GameOver>(true); },
         [](BackWorld& w) { return w.director->GetPanel<game::GameOver>()->IsVisible(); }},
        {"win screen", [](BackWorld& w) { w.director->EnterPanel<game::GameWin>(true); },
         [](BackWorld& w) { return w.director->GetPanel<game::GameWin>()->IsVisible(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackWorld world;
        world.StartWorld();
        c.open(world);
        // With this wait the rate screen has been up for 2.6 + 0.7 = 3.3 s in one case and 0.7 s
        // in the other, on either side of its first two seconds.
        world.Seconds(0.7f);
        // Read before the press, so a back key that moved the win screen on to the next level
        // would be caught.
        const int levelIndex = world.levelController->data.levelIndex;
        world.Back();
        world.Seconds(0.5f);
        EXPECT_TRUE(c.after(world));
        EXPECT_FALSE(world.Exit().IsVisible()) << "only the menu asks to quit";
        EXPECT_EQ(world.levelController->data.levelIndex, levelIndex);
        EXPECT_FALSE(world.engine.QuitRequested());
    }
}

TEST(ExitPopup, TheBackKeyLeavesAnOpenConsentDialogAlone) {
    BackWorld world;
    world.StartWorld();
    // Settings closes on the back key when it is on top, so finding it still open at the end shows
    // that the dialog kept the press from it.
    world.director->EnterPanel<game::Settings>(true);
    world.Seconds(0.7f);
    auto* dialog = world.engine.FindFirst<game::ObrikConsentDialog>();
    // If the scene has no dialog yet, one is built in a single batch and given a frame before it
    // is opened.
    if (!dialog) {
        world.engine.BeginBatch();
        dialog = &game::ConsentDialogLayout::Build(world.Scene(), false);
        world.engine.EndBatch();
        world.Frames(1);
    }
    dialog->Open();
    world.Back();
    world.Seconds(0.5f);
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_TRUE(world.director->GetPanel<game::Settings>()->IsVisible());
}
