// A spare full-screen lesson card: when the panel shows, its content fades in after a short wait (longer
// after the first level). No code of the game enters it, and nothing binds DebugShow and KillTutorialShow.
// It leaves the headers as they are.
// Hooks: the view overrides. Peers: UIDirector, StoredLevel, TweenManager.
#pragma once

#include "game/ui/UIPanel.h"

namespace engine {
class GroupFader;
}

namespace game {

class TutorialPanel : public UIPanel {
public:
    static constexpr float CONTENT_FADE_DURATION = 0.35f;
    static constexpr float CONTENT_DELAY_FIRST_LEVEL = 0.2f; // seconds, at stored level index 0
    static constexpr float CONTENT_DELAY = 2.0f;

    // The fader of the panel's tutorial content.
    engine::GroupFader* tutorial = nullptr;
    // From Show until KillTutorialShow.
    bool tutorialAppearing = false;

    void Show(bool with_animation) override;
    void Hide(bool with_animation) override;

    // Enters this panel, animated.
    void DebugShow();
    // Fades the content away if it is still appearing.
    void KillTutorialShow();
};

} // namespace game
