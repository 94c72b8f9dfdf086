/*
 * Turns the menu's button clicks and the back key into requests to the director, and prepares
 * headers, camera and logo when the menu is shown. Clicks arrive through the subscriptions made in
 * OnSetup; their handlers ask `owner` for another panel and do nothing without one. `firstLaunch`
 * is only read here, to choose between zooming the camera in and removing the logo.
 */
#include "game/ui/screens/MainMenu.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "game/core/StaticHelper.h"
#include "game/ui/UIDirector.h"
#include "game/ui/screens/Customize.h"
#include "game/ui/screens/ExitPopup.h"
#include "game/ui/screens/Gameplay.h"
#include "game/ui/screens/Settings.h"
#include "game/view/CameraViewController.h"

namespace game {

void MainMenu::OnSetup() {
    UIPanel::OnSetup();
    if (playButton) playClicked = playButton->OnClick.Subscribe([this] { OnPlayButton(); });
    if (customizeButton)
        customizeClicked = customizeButton->OnClick.Subscribe([this] { OnCustomizeButton(); });
    if (settingsButton) settingsClicked = settingsButton->OnClick.Subscribe([this] { OnSettingsButton(); });
}

void MainMenu::Show(bool with_animation) {
    UIPanel::Show(with_animation);
    // Without an owner the camera and logo steps below are skipped too.
    if (!owner) return;
    owner->ExitAllCenterHeaders(true);
    owner->ExitAllLeftHeaders(true);
    owner->ExitAllRightHeaders(true);
    // Nothing here switches the logo on again, so it stays off once a show has found `firstLaunch`
    // false.
    if (firstLaunch) {
        if (CameraViewController* view = StaticHelper::cameraViewController) view->SetZoomedInView(false);
    } else if (logo) {
        // The logo belongs to the first menu of a run only.
        logo->Object().SetActive(false);
    }
}

void MainMenu::Hide(bool with_animation) {
    UIPanel::Hide(with_animation);
}

void MainMenu::ShowAnimation(bool) {
    if (!IsSetUp("the show")) return;
    canvasGroup->alpha = 1.0f;
    OnShowFinished();
}

void MainMenu::HideAnimation(bool) {
    if (!IsSetUp("the hide")) return;
    canvasGroup->alpha = 0.0f;
    OnHideFinished();
}

void MainMenu::OnPlayButton() {
    if (owner) owner->EnterPanel<Gameplay>(true);
}

void MainMenu::OnCustomizeButton() {
    if (owner) owner->EnterPanel<Customize>(true);
}

void MainMenu::OnSettingsButton() {
    if (owner) owner->EnterPanel<Settings>(true);
}

void MainMenu::OnBackKey() {
    // Prepending an already queued prompt moves its entry rather than adding one, so the prompt stays single.
    if (owner && IsVisible()) owner->PrependPopup<ExitPopup>(true);
}

} // namespace game
