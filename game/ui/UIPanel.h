// Base of the full-screen screens. Exactly one kind of panel is entered at a time: UIDirector::EnterPanel<T>
// hides every other panel and shows the T. A show activates the object, makes the fader take touches again
// and fades in over 0.35 s after 0.25 s; a hide stops the touches at once and fades out over 0.35 s, then
// deactivates the object. Overrides of Show and Hide call these; see UIView for the animation overrides.
#pragma once

#include "game/ui/UIView.h"

namespace game {

class UIPanel : public UIView {
public:
    static constexpr float FADE_DURATION = 0.35f;
    static constexpr float SHOW_DELAY = 0.25f;

    UIPanel() : UIView("UI Panel ", FADE_DURATION, SHOW_DELAY) {}

    virtual void Show(bool with_animation);
    void Hide(bool with_animation) override;
    // Active, and the fader takes touches.
    bool IsInteractable() const;
};

} // namespace game
