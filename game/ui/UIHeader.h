// Base of the bars at the top of the screen over the panels (the coin counter, the level progress). The
// director switches each location (left, center, right) on its own with EnterHeader<T>. A show of a visible
// header does nothing at all; otherwise it activates the object, brings it to the front when it is to pop
// over its siblings and fades in over 0.5 s at once. A hide always runs, visible or not, and fades out over
// 0.5 s. Neither stops the view's own tweens.
#pragma once

#include "game/ui/UIView.h"

namespace game {

class UIHeader : public UIView {
public:
    static constexpr float FADE_DURATION = 0.5f;

    UIHeader() : UIView("UI Header ", FADE_DURATION, 0.0f) {}

    virtual void Show(bool with_animation, bool popover);
    void Hide(bool with_animation) override;
};

} // namespace game
