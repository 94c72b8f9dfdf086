/*
 * Switches object and fader state first, then stops the view's running tweens before starting the
 * new fade, so a popup reversed midway does not have two fades competing.
 */
#include "game/ui/UIPopup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/GroupFader.h"
#include "game/ui/UIDirector.h"

namespace game {

void UIPopup::Show(bool with_animation) {
    if (!IsSetUp("the show")) return;
    Object().SetActive(true);
    SetFaderFlags(true);
    BringToFront();
    StopOwnTweens();
    ShowAnimation(with_animation);
}

void UIPopup::Hide(bool with_animation) {
    if (!IsSetUp("the hide")) return;
    SetFaderFlags(false);
    // Called once touches are off and before the fade starts, so the queue need not wait for it.
    owner->OnPopupClose();
    StopOwnTweens();
    HideAnimation(with_animation);
}

bool UIPopup::IsInteractable() const {
    return Object().ActiveSelf() && canvasGroup && canvasGroup->interactable;
}

} // namespace game
