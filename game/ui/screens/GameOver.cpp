/*
 * Decides after a crash whether the player may go on or has lost the level, and carries out the
 * answer. ShowAnimation picks the state through ShouldShowContinue and SetContinueState, which
 * arranges the parts and starts their tweens. From the continue state, a rewarded advertisement
 * leads to ContinueOK or ContinueBAD, while no-thanks switches to the over state, whose restart
 * button also ends in ContinueBAD. The shared continue count goes down as the offer appears, and
 * `adRequest` marks the one advertisement whose answer still counts.
 */
#include "game/ui/screens/GameOver.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/UIRect.h"
#include "game/boat/Boat.h"
#include "game/core/StaticHelper.h"
#include "game/services/Audio.h"
#include "game/services/HapticFeedback.h"
#include "game/services/Obrik.h"
#include "game/services/ObrikApp.h"
#include "game/services/ObrikTracker.h"
#include "game/ui/UIDirector.h"
#include "game/ui/UIImageTimer.h"
#include "game/ui/screens/Gameplay.h"
#include "game/ui/screens/HeaderProgressBar.h"
#include "game/ui/screens/StoredLevel.h"
#include "game/view/LevelTransitionAnimator.h"

#include <algorithm>

namespace game {

namespace {

// Takes any component, so it serves the fader that sits on the button's own object as well as the
// holders that have the button below them. A missing part gives null, and OnSetup then leaves that
// button unbound.
engine::Button* ButtonOf(const engine::Component* part) {
    return part ? part->Object().GetComponentInChildren<engine::Button>(true) : nullptr;
}

} // namespace

void GameOver::OnSetup() {
    UIPanel::OnSetup();
    if (engine::Button* button = ButtonOf(continueButton))
        continueClicked = button->OnClick.Subscribe([this] { OnContinueButton(); });
    if (engine::Button* button = ButtonOf(noThanksButton))
        noThanksClicked = button->OnClick.Subscribe([this] { OnNoThanksButton(); });
    if (engine::Button* button = ButtonOf(restartButton))
        restartClicked = button->OnClick.Subscribe([this] { OnRestartButton(); });
}

void GameOver::Show(bool with_animation) {
    UIPanel::Show(with_animation);
    if (!owner) return;
    owner->EnterHeader<HeaderProgressBar>(UIDirector::HeaderLocation::CENTER, false, true);
    owner->ExitAllLeftHeaders(true);
    owner->ExitAllRightHeaders(true);
}

// The flag is ignored: the parts animate at every showing, and the show is reported finished at
// once, without waiting for them.
void GameOver::ShowAnimation(bool) {
    if (!IsSetUp("the show")) return;
    canvasGroup->alpha = 1.0f;
    // An answer still outstanding from an earlier showing belongs to that showing.
    adRequest.reset();
    // The check runs before SetContinueState takes one off the count. With 1 left the offer is
    // made and the count drops to 0, so the next showing goes to the over state.
    SetContinueState(ShouldShowContinue(), true);
    OnShowFinished();
}

void GameOver::HideAnimation(bool) {
    if (!IsSetUp("the hide")) return;
    canvasGroup->alpha = 0.0f;
    OnHideFinished();
}

std::string GameOver::GetAdVideoId() const {
    const int continues = continuesAvailable ? *continuesAvailable : 1;
    // The clamp keeps the place valid for counts outside 1 to 3: 0, which is what the last offer
    // leaves behind, gives the first place, and 5 gives the third.
    switch (std::clamp(continues, 1, 3)) {
    case 3:
        return ObrikApp::AD_VIDEO_REVIVE_3;
    case 2:
        return ObrikApp::AD_VIDEO_REVIVE_2;
    default:
        return ObrikApp::AD_VIDEO_REVIVE_1;
    }
}

bool GameOver::ShouldShowContinue() const {
    if (!continuesAvailable || *continuesAvailable < 1) return false;
    const Boat* boat = StaticHelper::boat;
    // Progress must be strictly greater than the minimum; a boat exactly at it gets no offer. The
    // negated form also refuses a NaN progress.
    if (!boat || !(boat->progressOnPath > Obrik::gameConfig().continue_min_progress_required)) return false;
    return Obrik::isRewardedAvailable(GetAdVideoId());
}

void GameOver::ShowState(engine::GroupFader* state) {
    if (!state) return;
    state->Object().SetActive(true);
    state->interactable = true;
    state->blocksInput = true;
    state->alpha = 1.0f;
}

void GameOver::HideState(engine::GroupFader* state) {
    if (!state) return;
    state->Object().SetActive(false);
    state->interactable = false;
    state->blocksInput = false;
    state->alpha = 0.0f;
}

// Both targets are needed: PopIn's tweens act on the transform, while the top block's slide is
// registered on the rect itself.
void GameOver::StopTweensOf(engine::UIRect* rect) const {
    if (!rect) return;
    if (auto* tweens = engine::TweenManager::Find(GetEngine())) {
        tweens->KillTarget(rect, false);
        tweens->KillTarget(&rect->GetTransform(), false);
    }
}

void GameOver::PopIn(engine::UIRect* rect, float delay, float amplitude, float period) const {
    if (!rect) return;
    engine::Transform& transform = rect->GetTransform();
    // The scale drops to 0 at once, not when the delay ends, so the part stays unseen while it
    // waits. The continue label, for example, waits 0.1 s and settles at 0.6 s, the badge at 0.7 s
    // and the button at 0.8 s.
    transform.SetLocalScale(glm::vec3(0.0f));
    engine::Tweens(*this)
        .Scale(transform, 1.0f, POP_DURATION)
        .SetEase(engine::Ease::OutElastic, amplitude, period)
        .SetDelay(delay);
}

void GameOver::SetContinueState(bool continueState, bool with_animation) {
    if (continueState) {
        if (continuesAvailable) --*continuesAvailable;
        Audio::PlayNamed(&Audio::continueProgressBar);
        ShowState(stateContinue);
        HideState(stateOver);
        if (noThanksButton) {
            // The completion callback captures this local pointer rather than the panel.
            engine::GroupFader* noThanks = noThanksButton;
            noThanks->alpha = 0.0f;
            noThanks->interactable = false;
            noThanks->blocksInput = false;
            auto* tweens = engine::TweenManager::Find(GetEngine());
            if (tweens) {
                // The fade of an earlier showing is dropped without completing; left running, it
                // would bring the button back before the new delay is over.
                tweens->KillTarget(noThanks, false);
                StopTweensOf(continueAnim);
                // The badge's ring counts the wait down to the no-thanks button.
                if (auto* countdown = continueAnim
                                          ? continueAnim->Object().GetComponentInChildren<UIImageTimer>()
                                          : nullptr)
                    countdown->InitTimer(Obrik::gameConfig().no_thanks_delay);
                // Touches are accepted only once the fade completes: with a delay of 3 s the
                // button starts to appear at 3 s and answers from 3.5 s.
                tweens->Fade(*noThanks, 1.0f, NO_THANKS_FADE)
                    .SetDelay(Obrik::gameConfig().no_thanks_delay)
                    .OnComplete([noThanks] {
                        noThanks->interactable = true;
                        noThanks->blocksInput = true;
                    });
            }
        }
        StopTweensOf(continueButton);
        StopTweensOf(continueLabel);
        StopTweensOf(continueAnim);
        if (with_animation) {
            PopIn(continueLabel, CONTINUE_LABEL_DELAY, CONTINUE_POP_AMPLITUDE, CONTINUE_POP_PERIOD);
            PopIn(continueAnim, CONTINUE_ANIM_DELAY, CONTINUE_POP_AMPLITUDE, CONTINUE_POP_PERIOD);
            PopIn(continueButton, CONTINUE_BUTTON_DELAY, CONTINUE_POP_AMPLITUDE, CONTINUE_POP_PERIOD);
        } else {
            // The tweens were stopped without completing, so the parts may stand at any scale
            // until it is set here.
            for (engine::UIRect* part : {continueLabel, continueAnim, continueButton})
                if (part) part->GetTransform().SetLocalScale(glm::vec3(1.0f));
        }
        return;
    }

    ShowState(stateOver);
    HideState(stateContinue);
    // The stored index is reported one higher, so index 0 is tracked as level 1. This runs each
    // time the over state is entered, be it directly at a showing or through no-thanks.
    ObrikTracker::LevelFailed(StoredLevel::Index() + 1, 0);
    if (with_animation) {
        StopTweensOf(restartButton);
        PopIn(restartButton, RESTART_DELAY, OVER_POP_AMPLITUDE, OVER_POP_PERIOD);
        if (topBlock) {
            engine::UIRect* block = topBlock;
            StopTweensOf(block);
            block->anchoredPosition.y = topBlockHiddenY;
            // A position has no transform scale to tween, hence the getter and setter. SetTarget
            // lets StopTweensOf find the slide, and TieTo binds it to the block's object, whose
            // rect the lambdas hold by raw pointer. With the layout's values it runs from 560 to
            // -250, starting after 0.1 s.
            engine::Tweens(*this)
                .To<float>([block] { return block->anchoredPosition.y; },
                           [block](float y) { block->anchoredPosition.y = y; }, topBlockShownY, POP_DURATION)
                .SetEase(engine::Ease::OutElastic, OVER_POP_AMPLITUDE, OVER_POP_PERIOD)
                .SetDelay(TOP_BLOCK_DELAY)
                .SetTarget(block)
                .TieTo(block->Object());
        }
    } else {
        if (restartButton) restartButton->GetTransform().SetLocalScale(glm::vec3(1.0f));
        if (topBlock) topBlock->anchoredPosition.y = topBlockShownY;
    }
}

void GameOver::OnContinueButton() {
    Audio::StopNamed(&Audio::continueProgressBar);
    Audio::PlayNamed(&Audio::uiClick);
    HapticFeedback::Emit(1, HapticFeedback::Place::Button);
    // The advertisement of an earlier press is still up; its answer decides.
    if (adRequest) return;
    const std::string place = GetAdVideoId();
    // Availability is asked again because time has passed since the offer was made; with nothing
    // to show, the press loses the level.
    if (!Obrik::isRewardedAvailable(place)) {
        ContinueBAD();
        return;
    }
    // A second tap while the advertisement is up would find none ready and lose the level under a reward
    // that may still come: the panel takes no touches until the answer is in.
    if (canvasGroup) canvasGroup->interactable = false;
    auto request = std::make_shared<int>(0);
    adRequest = request;
    // The callback holds only a weak pointer, so `adRequest` is the sole owner once this method
    // returns. Resetting it, or destroying the panel, expires the request.
    std::weak_ptr<int> current = request;
    Obrik::showRewarded(place, [this, current](bool earned) {
        // This test must come before any use of `this`, since the panel may already be gone.
        if (current.expired()) return;
        // Cleared before the outcome is handled, so that a later press is not taken for one made
        // during this advertisement.
        adRequest.reset();
        if (earned)
            ContinueOK();
        else
            ContinueBAD();
    });
}

void GameOver::ContinueOK() {
    OnContinueEarned.Raise();
    if (owner) owner->EnterPanel<Gameplay>(true);
}

void GameOver::ContinueBAD() {
    // Further presses are shut out first, so that a second tap on restart does not ask for the
    // transition again.
    if (canvasGroup) canvasGroup->interactable = false;
    if (auto* transition = GetEngine().FindFirst<LevelTransitionAnimator>(true))
        transition->StartLevelTransition(false);
    else
        engine::Log::Warning("[GameOver] The scene has no level transition; the lost level stays on screen.");
}

void GameOver::OnNoThanksButton() {
    SetContinueState(false, true);
    // The sound was started with the continue state and is stopped here because the offer has
    // ended.
    Audio::StopNamed(&Audio::continueProgressBar);
    Audio::PlayNamed(&Audio::uiClick);
    HapticFeedback::Emit(1, HapticFeedback::Place::Button);
}

void GameOver::OnRestartButton() {
    ContinueBAD();
    Audio::StopNamed(&Audio::continueProgressBar);
    Audio::PlayNamed(&Audio::uiClick);
    HapticFeedback::Emit(1, HapticFeedback::Place::Button);
}

} // namespace game
