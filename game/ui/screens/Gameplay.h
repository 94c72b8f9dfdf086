// The panel over ordinary play: the progress header at the center, no other header, and the hint overlay
// ("hold to go" at the start of play, "release to stop" in the lesson of the first levels). The panel itself
// shows and hides at once; the hint is reset to fully visible with every show and fades away a few seconds
// after the boat starts moving. The panel draws nothing that takes touches, so a finger anywhere drives.
// Hooks: the view overrides. Peers: UIDirector (the progress header), the game controller (OnStartedMoving,
// and the lesson's start and end, which it hears from the level's Tutorial), StoredLevel,
// StaticHelper::cameraViewController (the play zoom, when the scene has a camera rig).
#pragma once

#include "game/ui/UIPanel.h"

namespace engine {
class Animator;
class GroupFader;
} // namespace engine

namespace game {

class Gameplay : public UIPanel {
public:
    // The hint's animator state that tells the player to lift the finger.
    static constexpr const char* RELEASE_TO_STOP_STATE = "Release_to_Stop";
    static constexpr float HINT_FADE_DURATION = 0.5f;
    // Seconds after the boat starts moving before the hint fades: longer on the first two levels.
    static constexpr float HINT_DELAY_FIRST_LEVELS = 3.5f;
    static constexpr float HINT_DELAY = 2.5f;
    static constexpr int FIRST_LEVELS = 2;
    static constexpr float HINT_DELAY_AFTER_LESSON = 0.5f;

    // The fader of the hint overlay.
    engine::GroupFader* tutorial = nullptr;
    // The hint's state machine; plays RELEASE_TO_STOP_STATE during the lesson.
    engine::Animator* tutorialAnim = nullptr;

    void Show(bool with_animation) override;
    // No fade: full opacity or none, and the finish step at once.
    void ShowAnimation(bool with_animation) override;
    void HideAnimation(bool with_animation) override;

    // The game controller, at the first accepted finger-down after each spawn: schedules the hint's fade.
    void OnStartedMoving();
    // The game controller, when the lesson freezes time at its stop point: the hint shows "release to stop"
    // and stays.
    void SetTutorialReleaseStart();
    // The game controller, once the lesson's finger is lifted: the hint fades away.
    void SetTutorialReleaseDone();

private:
    // Fades the hint to 0 after `delay` seconds and then switches its object off.
    void FadeHintOut(float delay);
    // Stops, without completing them, the hint fader's tweens (a pending fade and its switch-off).
    void StopHintTweens();
};

} // namespace game
