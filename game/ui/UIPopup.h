// Base of the dialogs, shown one at a time through the director's popup queue (AppendPopup, PrependPopup).
// It behaves as a panel except that a show first brings the popup's object to the front of its siblings, and
// every hide tells the director (OnPopupClose), which drops the queue's head and shows the next popup while
// this one fades out.
#pragma once

#include "game/ui/UIView.h"

namespace game {

class UIPopup : public UIView {
public:
    static constexpr float FADE_DURATION = 0.35f;
    static constexpr float SHOW_DELAY = 0.25f;

    UIPopup() : UIView("UI Popup ", FADE_DURATION, SHOW_DELAY) {}

    virtual void Show(bool with_animation);
    void Hide(bool with_animation) override;
    bool IsInteractable() const;
};

} // namespace game
