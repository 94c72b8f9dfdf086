#include "game/ui/UIPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/GroupFader.h"

namespace game {

void UIPanel::Show(bool with_animation) {
    if (!IsSetUp("the show")) return;
    Object().SetActive(true);
    SetFaderFlags(true);
    StopOwnTweens();
    ShowAnimation(with_animation);
}

void UIPanel::Hide(bool with_animation) {
    if (!IsSetUp("the hide")) return;
    // The panel stops taking touches at once, not when its fade ends.
    SetFaderFlags(false);
    StopOwnTweens();
    HideAnimation(with_animation);
}

bool UIPanel::IsInteractable() const {
    return Object().ActiveSelf() && canvasGroup && canvasGroup->interactable;
}

} // namespace game
