/*
 * Runs the quit prompt: set-up ties the two buttons to their answers, the show grows the dialog
 * box from nothing, and the hide blanks the group at once. Both report their end to the base
 * class, the animated show only when its tween completes.
 */
#include "game/ui/screens/ExitPopup.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/UIRect.h"
#include "game/services/PersistentData.h"

namespace game {

void ExitPopup::OnSetup() {
    UIPopup::OnSetup();
    if (yesButton) yesClicked = yesButton->OnClick.Subscribe([this] { OnYesButton(); });
    if (noButton) noClicked = noButton->OnClick.Subscribe([this] { OnNoButton(); });
}

void ExitPopup::ShowAnimation(bool with_animation) {
    if (!IsSetUp("the show")) return;
    auto* tweens = engine::TweenManager::Find(GetEngine());
    if (tweens && popup) tweens->KillTarget(&popup->GetTransform());
    canvasGroup->alpha = 1.0f;
    // With no tween there is no completion callback, so this path reports the end itself. It also
    // restores the scale, which a pop stopped above may have left part-way.
    if (!with_animation || !tweens || !popup) {
        if (popup) popup->GetTransform().SetLocalScale(glm::vec3(1.0f));
        OnShowFinished();
        return;
    }
    popup->GetTransform().SetLocalScale(glm::vec3(0.0f));
    tweens->Scale(popup->GetTransform(), 1.0f, POP_DURATION)
        .SetEase(engine::Ease::OutBack)
        .OnComplete([this] { OnShowFinished(); });
}

void ExitPopup::HideAnimation(bool) {
    if (!IsSetUp("the hide")) return;
    canvasGroup->alpha = 0.0f;
    OnHideFinished();
}

void ExitPopup::OnYesButton() {
    // The store is written now rather than trusted to the shutdown: on a phone the process may be gone as
    // soon as it has asked to quit.
    engine::Prefs& store = PersistentData::Store();
    // A failed write is only logged; the quit goes ahead either way.
    if (!store.Flush()) engine::Log::Warning("[ExitPopup] The save could not be written before quitting.");
    engine::Log::Info("[ExitPopup] Quitting at the player's request.");
    GetEngine().Quit();
}

void ExitPopup::OnNoButton() {
    Hide(true);
}

} // namespace game
