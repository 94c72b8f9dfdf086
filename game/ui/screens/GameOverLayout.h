// Lays out the game-over panel under the game's UI canvas and registers it with the director, in the style
// of the other screens (GameScreens): the builder's palette, big rounded buttons with outlined labels, all
// inside the safe area and above the banner strip. A dimmed backdrop covers the river and takes the touches
// that land beside the buttons, so nothing reaches the wrecked boat. The continue state holds its title, a
// pulsing "+1" ring (the continue animation, with a ContinueTimerEventListener that the layout binds to
// nothing), the continue button with its advertisement tag and the AdFetchSpinner over that tag, and the
// no-thanks button; the over state holds the top block that slides down and the restart button.
// Peers: UIBuilder, UIDirector, GameOver, AdFetchSpinner, ContinueTimerEventListener.
#pragma once

namespace engine {
class SceneObject;
}

namespace game {

class GameOver;
class UIDirector;

class GameOverLayout {
public:
    GameOverLayout() = delete;

    static constexpr const char* CONTINUE_TITLE = "CONTINUE?";
    static constexpr const char* CONTINUE_TEXT = "CONTINUE";
    static constexpr const char* AD_TAG = "AD";
    static constexpr const char* NO_THANKS_TEXT = "NO THANKS";
    static constexpr const char* OVER_TITLE = "LEVEL FAILED";
    static constexpr const char* RESTART_TEXT = "RESTART";

    // The panel as the last child of `canvas`; both states start hidden.
    static GameOver& Build(UIDirector& director, engine::SceneObject& canvas);
};

} // namespace game
