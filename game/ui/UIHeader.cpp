/*
 * Changes a header's object and fader state first and then leaves the fade to the animation
 * methods, with the setup check ahead of any change.
 */
#include "game/ui/UIHeader.h"

#include "engine/core/SceneObject.h"

namespace game {

void UIHeader::Show(bool with_animation, bool popover) {
    if (IsVisible()) return;
    if (!IsSetUp("the show")) return;
    Object().SetActive(true);
    SetFaderFlags(true);
    if (popover) BringToFront();
    ShowAnimation(with_animation);
}

void UIHeader::Hide(bool with_animation) {
    if (!IsSetUp("the hide")) return;
    SetFaderFlags(false);
    HideAnimation(with_animation);
}

} // namespace game
