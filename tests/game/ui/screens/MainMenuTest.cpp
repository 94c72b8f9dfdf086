/*
 * Checks how the main menu gives way to play, to the customize screen and to the settings, and how
 * it comes back after a level. Flows that involve the boat, the level or the camera run in
 * ScreensWorld, and the rules of the panels alone run in ScreensScene. The stored level index,
 * given to the constructor, decides which panel the first frame enters, so it has to be chosen
 * before the start. Panels are checked right after a switch, while the headers get time to leave.
 */
#include "game/ui/screens/MainMenu.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Keyboard.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/boat/BoatInput.h"
#include "game/ui/screens/Customize.h"
#include "game/ui/screens/Gameplay.h"
#include "game/ui/screens/HeaderCurrency.h"
#include "game/ui/screens/HeaderProgressBar.h"
#include "game/ui/screens/Settings.h"
#include "game/view/CameraPreset.h"
#include "game/view/CameraRig.h"
#include "game/view/CameraViewController.h"
#include "tests/game/ui/screens/ScreensTestWorlds.h"

#include <gtest/gtest.h>

using screenstest::ScreensScene;
using screenstest::ScreensWorld;

TEST(MainMenu, AFingerOnTheRiverLeavesTheMenuForPlay) {
    ScreensWorld world(1);
    world.StartWorld();
    ASSERT_TRUE(world.Menu().IsVisible());
    ASSERT_FALSE(world.Play().IsVisible());
    // Nothing of the menu lies under the middle of the screen, so the finger drives the boat.
    world.Hold({540.0f, 960.0f});
    // One frame has to carry the whole chain: the finger makes the boat accelerate, the menu
    // closes, and the gameplay panel and the progress header open.
    world.Frames(1);
    EXPECT_TRUE(world.boat->accelerating);
    EXPECT_FALSE(world.Menu().IsVisible());
    EXPECT_TRUE(world.Play().IsVisible());
    EXPECT_TRUE(world.Progress().IsVisible());
    EXPECT_EQ(world.Play().canvasGroup->alpha, 1.0f) << "the gameplay panel does not fade in";
}

TEST(MainMenu, PlayButtonEntersPlayWithoutDrivingTheBoat) {
    ScreensWorld world(1);
    world.StartWorld();
    // The position comes from the last UI pass, so it can be read only after StartWorld has run
    // its frames.
    const glm::vec2 play = screenstest::ScreenCenter(world.Menu().playButton->Object());
    world.Hold(play);
    world.Frames(1);
    // Held for a frame without lifting, so a boat that reacts to the press would be caught here;
    // the button itself acts by the time the finger has lifted.
    EXPECT_FALSE(world.boat->accelerating) << "a touch that starts on a button does not drive";
    world.Lift();
    world.Frames(1);
    EXPECT_TRUE(world.Play().IsVisible());
    EXPECT_FALSE(world.Menu().IsVisible());
    EXPECT_FALSE(world.boat->Object().GetComponent<game::BoatInput>()->boatStarted)
        << "the game controller heard of no movement";
}

TEST(MainMenu, ThePlayerOnTheFirstLevelStartsInPlayAndEveryoneElseOnTheMenu) {
    // 0 is the first level, 1 the nearest index that gets the menu, and 6 lies beyond the single
    // level of the main list.
    for (const int index : {0, 1, 6}) {
        SCOPED_TRACE(index);
        ScreensWorld world(index);
        world.StartWorld();
        EXPECT_EQ(world.Play().IsVisible(), index == 0);
        EXPECT_EQ(world.Menu().IsVisible(), index != 0);
        EXPECT_EQ(world.Progress().IsVisible(), index == 0);
        EXPECT_FALSE(world.Coins().IsVisible());
    }
}

TEST(MainMenu, ShowsAndHidesAtOnceAndTakesEveryHeaderAway) {
    ScreensScene s(0);
    s.Start();
    s.Seconds(1.0f);
    ASSERT_TRUE(s.Progress().IsVisible());
    // The start does not bring up the coin header, so it is shown by hand to have both headers up
    // when the menu enters.
    s.Coins().Show(false, false);
    s.director.EnterPanel<game::MainMenu>(true);
    EXPECT_TRUE(s.Menu().IsVisible());
    EXPECT_EQ(s.Menu().canvasGroup->alpha, 1.0f) << "the menu never fades";
    EXPECT_FALSE(s.Play().IsVisible()) << "the gameplay panel goes at once too";
    s.Seconds(0.6f);
    EXPECT_FALSE(s.Progress().IsVisible());
    EXPECT_FALSE(s.Coins().IsVisible());
    s.director.EnterPanel<game::Gameplay>(true);
    EXPECT_FALSE(s.Menu().IsVisible());
    EXPECT_EQ(s.Menu().canvasGroup->alpha, 0.0f);
}

TEST(MainMenu, TheLogoBelongsToTheFirstMenuOfARun) {
    ScreensWorld world(1);
    world.StartWorld();
    ASSERT_TRUE(world.Menu().firstLaunch);
    EXPECT_TRUE(world.Menu().logo->Object().ActiveSelf());
    world.director->EnterPanel<game::Gameplay>(true);
    // The level transition loads the level behind the black screen and hands back to the menu.
    world.levelController->LoadLevelFromData();
    world.gameController->LoadMainMenuAfterGame(false);
    EXPECT_FALSE(world.Menu().firstLaunch);
    EXPECT_TRUE(world.Menu().IsVisible());
    EXPECT_FALSE(world.Play().IsVisible());
    EXPECT_FALSE(world.Menu().logo->Object().ActiveSelf());
}

TEST(MainMenu, TheCustomizeAndSettingsButtonsOpenTheirScreens) {
    for (bool customize : {true, false}) {
        SCOPED_TRACE(customize ? "customize" : "settings");
        // A fresh scene for each button, because the first tap hides the menu that holds the other
        // one.
        ScreensScene s(1);
        s.Start();
        ASSERT_TRUE(s.Menu().IsVisible());
        EXPECT_TRUE(s.Menu().playButton->Object().ActiveInHierarchy());
        engine::Button* button = customize ? s.Menu().customizeButton : s.Menu().settingsButton;
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->Object().ActiveInHierarchy());
        const glm::vec2 at = screenstest::ScreenCenter(button->Object());
        // Tap counts y from the opposite edge to ScreenCenter, so y is mirrored in the canvas
        // height of 1920: 300 becomes 1620.
        s.Tap({at.x, 1920.0f - at.y});
        EXPECT_EQ(s.views.customize->IsVisible(), customize);
        EXPECT_EQ(s.views.settings->IsVisible(), !customize);
        EXPECT_FALSE(s.Menu().IsVisible());
    }
}

namespace {

// The game world with the camera rig on one fixed framing.
struct RigWorld : ScreensWorld {
    static constexpr glm::vec3 PLAY_VIEW{0.0f, 10.0f, -20.0f};
    explicit RigWorld(int storedLevelIndex) : ScreensWorld(storedLevelIndex) {
        // The base constructor resets Obrik before this body runs, so the index is set after that
        // reset. It points at the only preset in the list below.
        game::Obrik::gameConfig().camera_index = 0;
        withCameraRig = true;
        game::CameraPreset preset;
        preset.name = "Fixed";
        preset.camPosition = PLAY_VIEW;
        preset.fov = 50.0f;
        cameraPresets = {preset};
    }
    // The local position leaves out the movement of the rig, so the framing can be compared while
    // the boat drives.
    glm::vec3 Camera() const { return cameraRig.mainCamera->GetTransform().LocalPosition(); }
};

} // namespace

TEST(MainMenu, TheFirstMenuZoomsInAtOnceAndPlayZoomsBackOut) {
    RigWorld world(1);
    world.StartWorld();
    const glm::vec3 menuView = RigWorld::PLAY_VIEW * world.cameraRig.view->zoomInMultiplier;
    EXPECT_EQ(world.Camera(), menuView);
    world.Hold({540.0f, 960.0f});
    world.Seconds(0.25f);
    // After 15 frames the camera must be strictly between the two views, which rules out a jump;
    // 21 frames later, at 0.6 s, it must be exactly on the play view.
    EXPECT_GT(world.Camera().y, menuView.y);
    EXPECT_LT(world.Camera().y, RigWorld::PLAY_VIEW.y);
    world.Seconds(0.35f);
    EXPECT_EQ(world.Camera(), RigWorld::PLAY_VIEW);

    // Later menus leave the zoom to the level transition, which zooms in behind the black screen.
    world.Lift();
    world.gameController->LoadMainMenuAfterGame(false);
    world.Frames(1);
    EXPECT_EQ(world.Camera(), RigWorld::PLAY_VIEW);
}

TEST(MainMenu, APlayerOnTheFirstLevelStartsOnThePlayView) {
    // With index 0 the game starts without the menu, so the zoom of the first menu must not be
    // applied.
    RigWorld world(0);
    world.StartWorld();
    EXPECT_EQ(world.Camera(), RigWorld::PLAY_VIEW);
}
