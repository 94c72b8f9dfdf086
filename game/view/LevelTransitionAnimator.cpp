/*
 * Runs the level change as one tween sequence on a black overlay, with the exchange as a callback
 * between the two fades. The sequence's handle doubles as the running flag that turns further
 * requests away. Input is caught from the request until the last fade completes. Where no fade is
 * possible, the same exchange runs directly, so listeners get their event either way.
 */
#include "game/view/LevelTransitionAnimator.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Keyboard.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/campaign/LevelController.h"
#include "game/core/StaticHelper.h"
#include "game/view/CameraViewController.h"

#include <limits>

namespace game {

LevelTransitionAnimator& LevelTransitionAnimator::CreateOverlay(engine::Scene& scene) {
    engine::Canvas& canvas = engine::Canvas::Create(scene, "TransitionCanvas");
    canvas.sortOrder = SORT_ORDER;
    engine::UIRect& rect = engine::UIRect::Create(canvas.Object(), "LevelTransition");
    rect.FillParent();
    engine::Image& black = rect.Object().AddComponent<engine::Image>();
    black.color = {0.0f, 0.0f, 0.0f, 1.0f};
    auto& fader = rect.Object().AddComponent<engine::GroupFader>();
    // The image itself is opaque black; the fader's alpha alone hides and shows it.
    fader.alpha = 0.0f;
    fader.interactable = false;
    fader.blocksInput = false;
    return rect.Object().AddComponent<LevelTransitionAnimator>();
}

void LevelTransitionAnimator::OnFirstFrame() {
    canvasGroup = Object().GetComponent<engine::GroupFader>();
}

bool LevelTransitionAnimator::IsTransitioning() const {
    return transition.IsActive();
}

void LevelTransitionAnimator::SetInteractable(bool value) {
    canvasGroup->interactable = value;
    canvasGroup->blocksInput = value;
}

void LevelTransitionAnimator::StartLevelTransition(bool advanceLevel) {
    if (IsTransitioning()) {
        engine::Log::Info(
            "[LevelTransition] A level transition is already running; the new request is ignored.");
        return;
    }
    // A request can come before OnFirstFrame has taken the fader, so it is looked up here too.
    if (!canvasGroup) canvasGroup = Object().GetComponent<engine::GroupFader>();
    auto* tweens = engine::TweenManager::Find(GetEngine());
    if (!canvasGroup || !tweens) {
        // Without its fader or tweens the overlay cannot fade; the level is still exchanged so play goes on.
        engine::Log::Error("[LevelTransition] The overlay has no fader or the game no tweens; the level is "
                           "exchanged without the fade.");
        ExchangeBehindTheBlack(advanceLevel);
        return;
    }
    SetInteractable(true);
    // The largest index asks for the last place among the siblings.
    Object().SetSiblingIndex(std::numeric_limits<int>::max());
    engine::GroupFader& fader = *canvasGroup;
    // The exchange runs at 0.25 s, when the overlay is opaque, and the fade back starts at 0.35 s.
    // The callbacks capture `this`, so the sequence is tied to the component.
    transition = tweens->Sequence()
                     .Append(tweens->Fade(fader, 1.0f, FADE_DURATION))
                     .AppendCallback([this, advanceLevel] { ExchangeBehindTheBlack(advanceLevel); })
                     .AppendInterval(BLACK_HOLD)
                     .Append(tweens->Fade(fader, 0.0f, FADE_DURATION))
                     .OnComplete([this] { SetInteractable(false); })
                     .TieTo(*this);
}

void LevelTransitionAnimator::ExchangeBehindTheBlack(bool advanceLevel) {
    // The load comes before the event, so listeners find the new level, and the zoom comes after
    // them, so it has the last word on the camera. Without a level controller the event and the
    // zoom still happen.
    if (LevelController* levels = StaticHelper::levelController) levels->LoadLevelFromData();
    OnLevelExchanged.Raise(advanceLevel);
    OnFadedToBlack();
}

void LevelTransitionAnimator::OnFadedToBlack() {
    if (CameraViewController* view = StaticHelper::cameraViewController) view->SetZoomedInView(false);
}

void LevelTransitionAnimator::OnFrame() {
    // Hardware keys only: a phone without a keyboard never presses them.
    auto* keys = GetEngine().GetSystem<engine::Keyboard>();
    if (!keys) return;
    // If both keys go down in one frame, F's sequence is already running when G is tested, and G's
    // request is ignored.
    if (keys->WasPressed('f')) StartLevelTransition(true);
    if (keys->WasPressed('g')) StartLevelTransition(false);
}

} // namespace game
