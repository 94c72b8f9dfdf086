/*
 * Runs the show and hide of a screen view by fading its GroupFader, then reports the end through
 * OnShown or OnHidden. Setup has to come first, since it supplies the fader and the owner that
 * both animations check for through IsSetUp. An animated change ends in the tween's completion
 * step and a plain one calls the same finish step at once, so both raise the same events.
 */
#include "game/ui/UIView.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/GroupFader.h"

#include <fmt/format.h>
#include <stdexcept>
#include <string>

namespace game {

UIView::UIView(const char* kind, float fadeDuration, float showDelay)
    : kind(kind), fadeDuration(fadeDuration), showDelay(showDelay) {}

// OnSetup comes last, so an override can already use `owner` and `canvasGroup`; it does not run
// when the fader is missing.
void UIView::Setup(UIDirector& director) {
    owner = &director;
    canvasGroup = Object().GetComponent<engine::GroupFader>();
    if (!canvasGroup)
        throw std::runtime_error(std::string(kind) + Object().name + " doesn't have canvas group.");
    OnSetup();
}

bool UIView::IsVisible() const {
    return Object().ActiveSelf();
}

bool UIView::IsSetUp(const char* operation) const {
    if (canvasGroup && owner) return true;
    engine::Log::Error(
        fmt::format("{}{} was never set up by the director; {} is skipped.", kind, Object().name, operation));
    return false;
}

void UIView::SetFaderFlags(bool on) {
    canvasGroup->interactable = on;
    canvasGroup->blocksInput = on;
}

void UIView::StopOwnTweens() {
    // No tween library, no tweens to stop.
    if (auto* tweens = engine::TweenManager::Find(GetEngine())) tweens->KillTarget(TweenTarget(), false);
}

void UIView::BringToFront() {
    const engine::SceneObject* parent = Object().Parent();
    const auto& siblings = parent ? parent->Children() : Object().GetScene().Roots();
    // Indices start at 0, so among four siblings the last place is 3.
    Object().SetSiblingIndex(static_cast<int>(siblings.size()) - 1);
}

void UIView::ShowAnimation(bool with_animation) {
    if (!IsSetUp("the show")) return;
    if (with_animation) {
        // Transparent at once, so nothing of the view shows while the fade-in waits out showDelay.
        canvasGroup->alpha = 0.0f;
        engine::TweenManager& tweens = engine::Tweens(*this);
        // Stopping the fader's tweens cancels a pending fade-out together with its finish step.
        tweens.KillTarget(canvasGroup, false);
        tweens.Fade(*canvasGroup, 1.0f, fadeDuration).SetDelay(showDelay).TieTo(*this).OnComplete([this] {
            OnShowFinished();
        });
    } else {
        canvasGroup->alpha = 1.0f;
        OnShowFinished();
    }
}

void UIView::HideAnimation(bool with_animation) {
    if (!IsSetUp("the hide")) return;
    if (with_animation) {
        engine::TweenManager& tweens = engine::Tweens(*this);
        tweens.KillTarget(canvasGroup, false);
        tweens.Fade(*canvasGroup, 0.0f, fadeDuration).TieTo(*this).OnComplete([this] { OnHideFinished(); });
    } else {
        canvasGroup->alpha = 0.0f;
        OnHideFinished();
    }
}

void UIView::OnShowFinished() {
    OnShown.Raise();
}

void UIView::OnHideFinished() {
    // Deactivated before the event, so listeners already find IsVisible false.
    Object().SetActive(false);
    OnHidden.Raise();
}

} // namespace game
