#include "game/ui/screens/Gameplay.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Animator.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/GroupFader.h"
#include "game/core/StaticHelper.h"
#include "game/ui/UIDirector.h"
#include "game/ui/screens/HeaderProgressBar.h"
#include "game/ui/screens/StoredLevel.h"
#include "game/view/CameraViewController.h"

namespace game {

void Gameplay::Show(bool with_animation) {
    UIPanel::Show(with_animation);
    if (tutorial) {
        StopHintTweens();
        tutorial->Object().SetActive(true);
        tutorial->alpha = 1.0f;
    }
    if (owner) {
        owner->EnterHeader<HeaderProgressBar>(UIDirector::HeaderLocation::CENTER, false, true);
        owner->ExitAllLeftHeaders(true);
        owner->ExitAllRightHeaders(true);
    }
    if (CameraViewController* view = StaticHelper::cameraViewController)
        view->SetZoomedOutView(with_animation);
}

void Gameplay::ShowAnimation(bool) {
    if (!IsSetUp("the show")) return;
    canvasGroup->alpha = 1.0f;
    OnShowFinished();
}

void Gameplay::HideAnimation(bool) {
    if (!IsSetUp("the hide")) return;
    canvasGroup->alpha = 0.0f;
    OnHideFinished();
}

void Gameplay::FadeHintOut(float delay) {
    if (!tutorial) return;
    engine::GroupFader* hint = tutorial;
    engine::Tweens(*this).Fade(*hint, 0.0f, HINT_FADE_DURATION).SetDelay(delay).OnComplete([hint] {
        hint->Object().SetActive(false);
    });
}

void Gameplay::StopHintTweens() {
    if (auto* tweens = engine::TweenManager::Find(GetEngine())) tweens->KillTarget(tutorial, false);
}

void Gameplay::OnStartedMoving() {
    // Each call schedules a fade of its own: after a respawn the hint goes again.
    FadeHintOut(StoredLevel::Index() < FIRST_LEVELS ? HINT_DELAY_FIRST_LEVELS : HINT_DELAY);
}

void Gameplay::SetTutorialReleaseStart() {
    if (!tutorial) return;
    // The hint may already have faded out and been switched off when the boat reaches the stop point; time is
    // frozen now, so the player must see it. Switching it on again restarts its animator, so this comes
    // first.
    tutorial->Object().SetActive(true);
    if (tutorialAnim) tutorialAnim->Play(RELEASE_TO_STOP_STATE);
    // Stopping the fader's tweens cancels a fade-out still pending from the start of play.
    StopHintTweens();
    tutorial->alpha = 1.0f;
}

void Gameplay::SetTutorialReleaseDone() {
    FadeHintOut(HINT_DELAY_AFTER_LESSON);
}

} // namespace game
