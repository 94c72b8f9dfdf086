// Two headless worlds for the screen tests. ScreensScene: the UI alone (the director and the game's screens
// on a 1080x1920 canvas, a memory store for the stored level index), for the screens' own rules.
// ScreensWorld: the game scene of GameFixture with the game controller, the finger binding and the screens,
// for the flows that go through the boat and the controllers.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScreen.h"
#include "game/boat/Boat.h"
#include "game/campaign/LevelController.h"
#include "game/control/GameController.h"
#include "game/level/LevelLayout.h"
#include "game/services/Obrik.h"
#include "game/ui/UIDirector.h"
#include "game/ui/screens/GameScreens.h"
#include "game/ui/screens/Gameplay.h"
#include "game/ui/screens/HeaderCurrency.h"
#include "game/ui/screens/HeaderProgressBar.h"
#include "game/ui/screens/MainMenu.h"
#include "game/ui/screens/TutorialPanel.h"
#include "tests/game/ui/UITestScene.h"
#include "tests/support/GameFixture.h"

#include <string>

namespace screenstest {

// The phones every screen's layout is checked on: every portrait shape from 3:4 to 9:22, notches and home
// bars included.
struct Phone {
    const char* name;
    glm::vec2 pixels;
    engine::SafeAreaInsets insets;
};
inline constexpr Phone PHONES[] = {
    {"720x1280", {720, 1280}, {}},
    {"1080x1920", {1080, 1920}, {}},
    {"1080x2400 with a notch and a home bar", {1080, 2400}, {130, 90, 0, 0}},
    {"1080x2400 with the desktop's simulated insets", {1080, 2400}, {120, 80, 0, 0}},
    {"1440x3200 with a notch and a home bar", {1440, 3200}, {160, 110, 0, 0}},
    {"9:22 with a deep notch", {1080, 2640}, {150, 100, 0, 0}},
    {"3:4 tablet-like", {1536, 2048}, {60, 40, 0, 0}},
};

inline std::string LevelRecord(int index) {
    return "{\"levelIndex\":" + std::to_string(index) + "}";
}

// The centre of a UI element in screen pixels, as of the last UI pass.
inline glm::vec2 ScreenCenter(const engine::SceneObject& object) {
    return object.GetComponent<engine::UIRect>()->ScreenRect().Center();
}

struct ScreensScene : uitest::UITestScene {
    game::UIDirector& director = AddDirector();
    game::GameScreens::Views views;

    explicit ScreensScene(int storedLevelIndex = 1) {
        StoreLevelIndex(storedLevelIndex);
        engine.BeginBatch();
        views = game::GameScreens::Build(director, canvas.Object());
        engine.EndBatch();
    }
    // The director's first frame: views set up, the start-up panel entered.
    void Start() { engine.Frame(); }
    // Frames of 1/60 s for `seconds`, rounded to whole frames.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    game::MainMenu& Menu() { return *views.mainMenu; }
    game::Gameplay& Play() { return *views.gameplay; }
    game::HeaderProgressBar& Progress() { return *views.headerProgressBar; }
    game::HeaderCurrency& Coins() { return *views.headerCurrency; }
    game::TutorialPanel& Lesson() { return *views.tutorialPanel; }
    engine::GroupFader& Hint() { return *views.gameplay->tutorial; }
};

struct ScreensWorld : testsupport::GameFixture {
    explicit ScreensWorld(int storedLevelIndex = 1, float riverLength = 30.0f) {
        game::Obrik::Reset();
        withGameController = true;
        withBoatInput = true;
        withScreens = true;
        prefs.SetString("LEVEL_DATA", LevelRecord(storedLevelIndex));
        level = testsupport::FixtureLevel::Straight(riverLength);
    }
    ~ScreensWorld() override { game::Obrik::Reset(); }

    // Set before Start(): the one level of the main list.
    testsupport::FixtureLevel level;

    void StartWorld() {
        mainLevels.levels = {level.MakeTemplate()};
        Start();
        // A frame more, so the UI pass has laid out what the player sees before a finger lands.
        Frames(1);
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    game::MainMenu& Menu() { return *director->GetPanel<game::MainMenu>(); }
    game::Gameplay& Play() { return *director->GetPanel<game::Gameplay>(); }
    game::HeaderProgressBar& Progress() { return *director->GetHeader<game::HeaderProgressBar>(); }
    game::HeaderCurrency& Coins() { return *director->GetHeader<game::HeaderCurrency>(); }
    float FinishFraction() const { return levelController->currentLevel->GetNormalizedFinishDistance(); }
    float Fill() { return Progress().progressBarFill->FillAmount(); }
};

} // namespace screenstest
