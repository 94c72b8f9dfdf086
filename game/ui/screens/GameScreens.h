// Builds the screens that frame ordinary play (main menu, gameplay panel with its hint, tutorial panel, the
// progress and coin headers) under the game's UI canvas, registers them with the director and makes Gameplay
// and MainMenu its start-up panels. Laid out for a 1080x1920 portrait reference from the builder's palette
// and spacing; everything a finger can press is inside the safe area and above the banner strip, and nothing
// else takes touches, so a finger anywhere else drives the boat.
// Peers: UIBuilder, UIDirector, the screen classes.
#pragma once

#include <memory>

namespace engine {
class AnimatorController;
class SceneObject;
} // namespace engine

namespace game {

class AndroidRate;
class Customize;
class ExitPopup;
class GameOver;
class GameWin;
class Gameplay;
class HeaderCurrency;
class HeaderProgressBar;
class MainMenu;
class Settings;
class TutorialPanel;
class UIDirector;

class GameScreens {
public:
    GameScreens() = delete;

    static constexpr const char* HOLD_HINT = "HOLD TO GO";
    static constexpr const char* RELEASE_HINT = "RELEASE TO STOP";
    static constexpr const char* HOLD_STATE = "Hold_to_Go";

    struct Views {
        MainMenu* mainMenu = nullptr;
        Gameplay* gameplay = nullptr;
        TutorialPanel* tutorialPanel = nullptr;
        GameOver* gameOver = nullptr;
        HeaderProgressBar* headerProgressBar = nullptr;
        HeaderCurrency* headerCurrency = nullptr;
        GameWin* gameWin = nullptr;
        Settings* settings = nullptr;
        Customize* customize = nullptr;
        AndroidRate* androidRate = nullptr;
        ExitPopup* exitPopup = nullptr;
    };

    // Panels first, then the headers over them, then the popups over everything, as children of `canvas`
    // in that order.
    static Views Build(UIDirector& director, engine::SceneObject& canvas);

    // The hint's state machine: "Hold_to_Go" (the default: a finger pressing) and "Release_to_Stop" (a finger
    // lifting), each swapping in its own line of text.
    static std::shared_ptr<const engine::AnimatorController> HintController();

private:
    static MainMenu& BuildMainMenu(UIDirector& director, engine::SceneObject& canvas);
    static Gameplay& BuildGameplay(UIDirector& director, engine::SceneObject& canvas);
    static TutorialPanel& BuildTutorialPanel(UIDirector& director, engine::SceneObject& canvas);
    static HeaderProgressBar& BuildHeaderProgressBar(UIDirector& director, engine::SceneObject& canvas);
    static HeaderCurrency& BuildHeaderCurrency(UIDirector& director, engine::SceneObject& canvas);
};

} // namespace game
