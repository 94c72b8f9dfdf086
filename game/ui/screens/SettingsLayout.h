// Lays out the three small screens around the main menu under the game's UI canvas and registers them with
// the director: the settings panel (a card with the title, the sound and haptics switches, the
// withdraw-consent button and the back button, each popping in after the one before), the rate panel (a
// dialog with five stars, the rate button in its inactive and active looks, the close button at its corner
// and a few sparkles), and the exit prompt (a dialog with yes and no). Each is modal: a dimmed backdrop
// takes the touches around its card, so the boat never drives under it. Same palette, spacing and font as
// the other screens; everything pressable is inside the safe area, above the banner strip and at least a
// thumb's size. Peers: UIBuilder, ClaimButtonAnimationHelper (the sparkles), the three screens.
#pragma once

namespace engine {
class SceneObject;
}

namespace game {

class AndroidRate;
class ExitPopup;
class Settings;
class UIDirector;

class SettingsLayout {
public:
    SettingsLayout() = delete;

    static constexpr const char* SETTINGS_TITLE = "SETTINGS";
    static constexpr const char* SOUND_TEXT = "SOUND";
    static constexpr const char* HAPTICS_TEXT = "HAPTICS";
    static constexpr const char* WITHDRAW_TEXT = "WITHDRAW CONSENT";
    static constexpr const char* BACK_TEXT = "BACK";
    static constexpr const char* RATE_TITLE = "ENJOYING THE RIVER?";
    static constexpr const char* RATE_TEXT = "Tap a star to rate the game";
    static constexpr const char* RATE_BUTTON_TEXT = "RATE";
    static constexpr const char* EXIT_TITLE = "QUIT THE GAME?";
    static constexpr const char* EXIT_TEXT = "Your progress is saved.";
    static constexpr const char* YES_TEXT = "YES";
    static constexpr const char* NO_TEXT = "NO";

    static Settings& BuildSettings(UIDirector& director, engine::SceneObject& canvas);
    static AndroidRate& BuildRate(UIDirector& director, engine::SceneObject& canvas);
    static ExitPopup& BuildExitPopup(UIDirector& director, engine::SceneObject& canvas);
};

} // namespace game
