/*
 * Runs one showing of the win screen as a small state machine around a reward that is paid before
 * any button is pressed. Showing works out the reward, raises the payment and picks one of two
 * button groups. From there the next button leads through a coin flight to the level transition,
 * while the multiplier button waits for an ad answer that either pays the difference or falls back
 * to the next button. The coin amount and the flag for coins already flown are shared by these
 * steps, so both are reset at each showing before buttons act on them.
 */
#include "game/ui/screens/GameWin.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScreen.h"
#include "game/campaign/LevelController.h"
#include "game/core/StaticHelper.h"
#include "game/level/LevelLayout.h"
#include "game/services/Audio.h"
#include "game/services/Obrik.h"
#include "game/services/ObrikApp.h"
#include "game/services/ObrikConfigAccess.h"
#include "game/ui/UIDirector.h"
#include "game/ui/screens/HeaderCurrency.h"
#include "game/ui/screens/StoredLevel.h"
#include "game/view/LevelTransitionAnimator.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace game {

namespace {

// The game controller's finish delay counts the meter as full within this much; the reward agrees with it.
constexpr float FULL_METER = 1.0f - 0.0001f;

// The log lines want capitalised words, whereas fmt would print a bool as "true" or "false".
const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// The pointer may be to a holder whose button sits on a child object, hence the search downwards.
// A null component gives null, which the caller treats as nothing to bind.
engine::Button* ButtonOn(engine::Component* component) {
    return component ? component->Object().GetComponentInChildren<engine::Button>(true) : nullptr;
}

} // namespace

// Linear between the two lengths: for the range (50, 101) a length of 240 gives t = 140 / 280 =
// 0.5, so 75.5, rounded up to 76.
int GameWin::RewardForLength(float length, std::pair<int, int> range) {
    // A length that is not a number would pass the clamp and make the reward undefined: count it as short.
    if (!std::isfinite(length)) length = 0.0f;
    // Clamping before the division keeps t within 0 to 1, so a very short or very long river never
    // leaves the range.
    const float t = (std::clamp(length, SHORT_LEVEL_LENGTH, LONG_LEVEL_LENGTH) - SHORT_LEVEL_LENGTH) /
                    (LONG_LEVEL_LENGTH - SHORT_LEVEL_LENGTH);
    const float value = static_cast<float>(range.first) + static_cast<float>(range.second - range.first) * t;
    return static_cast<int>(std::ceil(value));
}

// Goes from pixels to viewport fractions to world points. On a 1080x1920 screen the pixel (540,
// 480) becomes the viewport point (0.5, 0.75).
ScreenRect GameWin::CoinRect(const engine::UIRect& rect, const engine::Camera& uiCamera,
                             glm::vec2 screenSize) {
    const engine::Bounds2& pixels = rect.ScreenRect();
    // At least one pixel each way, so a screen that has no size yet can't cause a division by
    // zero.
    const glm::vec2 size = glm::max(screenSize, glm::vec2(1.0f));
    // Screen pixels run down from the top; the viewport runs up from the bottom.
    auto at = [&](float x, float y) {
        return uiCamera.ViewportToWorldPoint({x / size.x, 1.0f - y / size.y, COIN_RECT_DEPTH});
    };
    ScreenRect result{};
    // Corner order is bottom left, top left, top right, bottom right. Since pixel y grows
    // downwards, max.y is the bottom edge.
    result.corners[0] = at(pixels.min.x, pixels.max.y);
    result.corners[1] = at(pixels.min.x, pixels.min.y);
    result.corners[2] = at(pixels.max.x, pixels.min.y);
    result.corners[3] = at(pixels.max.x, pixels.max.y);
    return result;
}

// The subscriptions are kept in members because the handlers capture this panel. A button that is
// not there is skipped, and the others still work.
void GameWin::OnSetup() {
    UIPanel::OnSetup();
    if (engine::Button* next = ButtonOn(buttonNext))
        nextClicked = next->OnClick.Subscribe([this] { OnNextButton(); });
    if (engine::Button* multiply = ButtonOn(buttonMultiplier))
        multiplierClicked = multiply->OnClick.Subscribe([this] { OnMultiplierButton(); });
    if (engine::Button* noThanks = ButtonOn(buttonNoThanks))
        noThanksClicked = noThanks->OnClick.Subscribe([this] { OnNoThanksButton(); });
}

void GameWin::Show(bool with_animation) {
    UIPanel::Show(with_animation);
    if (!owner) return;
    // An ad asked for on an earlier showing pays nothing here.
    ForgetPendingAd();
    // The index was advanced at the finish line: it is the 1-based number of the level just won.
    if (levelLabel) levelLabel->text = fmt::format(LEVEL_FORMAT, StoredLevel::Index());
    if (rewardInfoLabel) rewardInfoLabel->text = REWARD_INFO;

    owner->ExitAllCenterHeaders(true);
    owner->ExitAllLeftHeaders(true);
    owner->EnterHeader<HeaderCurrency>(UIDirector::HeaderLocation::RIGHT, false, true);

    coinsCollected = false;
    // With no controller or no current level the length is 0, which pays the minimum of the range.
    const LevelController* levels = StaticHelper::levelController;
    const float length = levels && levels->currentLevel ? levels->currentLevel->length : 0.0f;
    rewardBasic = RewardForLength(length, ObrikConfigAccess::GetGameWinBasicRewardValues());
    rewardSpecial = RewardForLength(length, ObrikConfigAccess::GetGameWinSpecialRewardValues());

    // Copied into a local before the emptied event is raised, because a listener may change the
    // fill behind this pointer while the button state chosen below still depends on it.
    const bool meterFull = trashFill && *trashFill >= FULL_METER;
    // Has to come before the payment, which reads the amount stored here.
    SetReward(meterFull ? rewardSpecial : rewardBasic);
    // Paid before any button is pressed, so leaving the game on this screen keeps it; the coin flight brings
    // the header up to date later.
    OnCoinsPaid.Raise(coinReward);
    if (meterFull) OnMeterEmptied.Raise();
    const bool adReady = Obrik::isRewardedAvailable(ObrikApp::AD_VIDEO_WIN_COIN_MULTIPLY);
    SetState(meterFull && adReady, true, STATE_DELAY);
}

// Each element either starts hidden and tweens to its resting pose or, without animation or a
// tween manager, is set to that pose directly, so the screen ends up the same both ways.
void GameWin::ShowAnimation(bool with_animation) {
    if (!IsSetUp("the show")) return;
    canvasGroup->alpha = 1.0f;
    auto* tweens = engine::TweenManager::Find(GetEngine());
    const bool animate = with_animation && tweens;
    // Tweens left from an earlier showing are dropped even when this one is not animated,
    // otherwise they would go on moving elements already placed.
    if (tweens) {
        if (topBlock) tweens->KillTarget(topBlock, false);
        if (reward) {
            tweens->KillTarget(reward, false);
            tweens->KillTarget(&reward->GetTransform(), false);
        }
    }
    if (topBlock) {
        engine::UIRect* block = topBlock;
        if (animate) {
            block->anchoredPosition.y = topBlockHiddenY;
            tweens
                ->To<float>([block] { return block->anchoredPosition.y; },
                            [block](float y) { block->anchoredPosition.y = y; }, topBlockShownY, POP_DURATION)
                .SetEase(engine::Ease::OutElastic, TOP_BLOCK_AMPLITUDE, TOP_BLOCK_PERIOD)
                .SetDelay(TOP_BLOCK_DELAY)
                .SetTarget(block)
                .TieTo(block->Object());
        } else {
            block->anchoredPosition.y = topBlockShownY;
        }
    }
    if (reward) {
        engine::Transform& box = reward->GetTransform();
        if (animate) {
            box.SetLocalScale(glm::vec3(0.0f));
            tweens->Scale(box, 1.0f, POP_DURATION)
                .SetEase(engine::Ease::OutElastic, BUTTON_POP_AMPLITUDE, BUTTON_POP_PERIOD)
                .SetDelay(REWARD_POP_DELAY);
        } else {
            box.SetLocalScale(glm::vec3(1.0f));
        }
    }
    for (std::size_t i = 0; i < palms.size(); ++i) {
        engine::SceneObject* palm = palms[i];
        if (!palm) continue;
        if (tweens) tweens->KillTarget(&palm->transform, false);
        if (animate) {
            palm->transform.SetLocalScale(glm::vec3(0.0f));
            // With six entries the last one waits 0.5 + 5 * 0.05 = 0.75 seconds, so it is still
            // popping when the show counts as finished at 0.55.
            tweens->Scale(palm->transform, 1.0f, POP_DURATION)
                .SetEase(engine::Ease::OutElastic, PALM_AMPLITUDE, PALM_PERIOD)
                .SetDelay(PALM_DELAY + PALM_STAGGER * static_cast<float>(i));
        } else {
            palm->transform.SetLocalScale(glm::vec3(1.0f));
        }
    }
    if (animate) {
        // The view's own target: a hide before the show has finished drops the finish step with it.
        tweens
            ->DelayedCall(
                SHOW_FINISH_DELAY, [this] { OnShowFinished(); }, true)
            .SetTarget(TweenTarget())
            .TieTo(*this);
    } else {
        OnShowFinished();
    }
}

// The hide is immediate whatever the argument says, and its finish step runs within the same call.
void GameWin::HideAnimation(bool) {
    if (!IsSetUp("the hide")) return;
    canvasGroup->alpha = 0.0f;
    OnHideFinished();
}

// Exactly one of the two groups is active afterwards. The no-thanks button is held back, invisible
// and not pressable, until its delayed fade completes, and any earlier fade is dropped first so
// its callback belongs to the current state.
void GameWin::SetState(bool multiplierState, bool with_animation, float delay) {
    auto* tweens = engine::TweenManager::Find(GetEngine());
    if (buttonNoThanks && tweens) tweens->KillTarget(buttonNoThanks, false);
    if (multiplierState && buttonNoThanks) {
        engine::GroupFader* noThanks = buttonNoThanks;
        noThanks->alpha = 0.0f;
        noThanks->interactable = false;
        // No tween library, no fade: the button would otherwise never become pressable.
        if (tweens) {
            tweens->Fade(*noThanks, 1.0f, NO_THANKS_FADE)
                .SetDelay(Obrik::gameConfig().no_thanks_delay)
                .TieTo(noThanks->Object())
                .OnComplete([noThanks] { noThanks->interactable = true; });
        } else {
            noThanks->alpha = 1.0f;
            noThanks->interactable = true;
        }
    }
    engine::UIRect* button = multiplierState ? buttonMultiplier : buttonNext;
    if (stateDefault) stateDefault->Object().SetActive(!multiplierState);
    if (stateMultiplier) stateMultiplier->Object().SetActive(multiplierState);
    // The format is chosen at run time, so fmt can't check it while compiling and needs the
    // runtime wrapper.
    engine::Log::Info(fmt::format(fmt::runtime(multiplierState ? MULTIPLIER_LOG_FORMAT : NEXT_LOG_FORMAT),
                                  TrueFalse(with_animation), delay));
    if (!button) return;
    engine::Transform& pop = button->GetTransform();
    if (with_animation && tweens) {
        // Scaled to nothing at once, so the button stays unseen during the delay and not only from
        // the start of the pop.
        pop.SetLocalScale(glm::vec3(0.0f));
        tweens->KillTarget(&pop, false);
        tweens->Scale(pop, 1.0f, POP_DURATION)
            .SetEase(engine::Ease::OutElastic, BUTTON_POP_AMPLITUDE, BUTTON_POP_PERIOD)
            .SetDelay(delay);
    } else {
        pop.SetLocalScale(glm::vec3(1.0f));
    }
}

// Only sets the amount and its labels and pays nothing. With a multiplier of 5, an amount of 250
// shows "250" and "1250".
void GameWin::SetReward(int amount) {
    if (rewardLabel) rewardLabel->text = fmt::format(REWARD_FORMAT, amount);
    coinReward = amount;
    if (multipliedRewardLabel) multipliedRewardLabel->text = fmt::format(REWARD_FORMAT, amount * multiplier);
}

void GameWin::OnNextButton() {
    Audio::PlayNamed(&Audio::uiClick);
    if (!IsSetUp("the next button")) return;
    // The panel takes no further touches until it is shown again.
    canvasGroup->interactable = false;
    // After a multiplied reward the coins have already flown, so the transition starts without a
    // second flight or its wait.
    if (coinsCollected) {
        StartLevelTransition();
        return;
    }
    PlayCoinFlight(NEXT_FLIGHT_TIME);
    if (auto* tweens = engine::TweenManager::Find(GetEngine())) {
        tweens
            ->DelayedCall(
                TRANSITION_DELAY, [this] { StartLevelTransition(); }, true)
            .TieTo(*this);
    } else {
        StartLevelTransition();
    }
}

// The basic payment was made at the showing, so declining only swaps the buttons.
void GameWin::OnNoThanksButton() {
    Audio::PlayNamed(&Audio::uiClick);
    SetState(false, true, 0.0f);
}

void GameWin::OnMultiplierButton() {
    Audio::PlayNamed(&Audio::uiClick);
    // One ad at a time: a second press while the first is open would only be declined, and its answer would
    // pull the screen back to the next button under the running ad.
    if (pendingAd) return;
    auto token = std::make_shared<bool>(false);
    // Stored before the ad is requested, so an answer given during the call itself still finds its
    // token current.
    pendingAd = token;
    const std::shared_ptr<const bool> alive = AliveFlag();
    Obrik::showRewarded(ObrikApp::AD_VIDEO_WIN_COIN_MULTIPLY, [this, token, alive](bool earned) {
        // The panel may be gone, shown again since, or the answer may come twice: it counts once, here.
        if (!*alive || *token || pendingAd != token) return;
        *token = true;
        pendingAd.reset();
        if (earned)
            MultiplierOK();
        else
            MultiplierFail();
    });
}

// Pays only what the multiplier adds: 250 times 5 is 1250, of which 250 is already paid, so 1000
// is raised here.
void GameWin::MultiplierOK() {
    if (reward) {
        engine::Transform& box = reward->GetTransform();
        if (auto* tweens = engine::TweenManager::Find(GetEngine())) {
            tweens->KillTarget(&box, false);
            // A pop cut short would leave the box partly scaled, so it is put at full size before
            // the punch.
            box.SetLocalScale(glm::vec3(1.0f));
            tweens->PunchScale(box, glm::vec3(REWARD_PUNCH), REWARD_PUNCH_DURATION, 10.0f, 1.0f);
        } else {
            box.SetLocalScale(glm::vec3(1.0f));
        }
    }
    const int oldReward = coinReward;
    const int newReward = oldReward * multiplier;
    OnCoinsPaid.Raise(newReward - oldReward);
    // Updated before the flight, which carries the whole stored amount and not just the added
    // part.
    coinReward = newReward;
    if (rewardLabel) rewardLabel->text = fmt::format(REWARD_FORMAT, newReward);
    if (rewardInfoLabel) rewardInfoLabel->text = TOTAL_REWARD_INFO;
    PlayCoinFlight(MULTIPLIED_FLIGHT_TIME);
    SetState(false, true, 0.0f);
    coinsCollected = true;
}

void GameWin::MultiplierFail() {
    SetState(false, true, 0.0f);
}

// Moves coins for show and leaves the payment alone, so both callers can skip it without changing
// the balance.
void GameWin::PlayCoinFlight(float time) {
    const engine::Camera* camera = StaticHelper::uiCamera;
    // Without a UI camera the coins have nowhere to fly; the reward is paid all the same.
    if (!reward || !camera) return;
    const auto* screen = GetEngine().GetSystem<engine::UIScreen>();
    const glm::vec2 screenSize = screen ? screen->Size() : glm::vec2(1.0f);
    OnCoinFlight.Raise(coinReward, CoinRect(*reward, *camera, screenSize), MAX_VISIBLE_COINS, time);
}

void GameWin::StartLevelTransition() {
    if (auto* transition = GetEngine().FindFirst<LevelTransitionAnimator>()) {
        transition->StartLevelTransition(true);
        return;
    }
    engine::Log::Warning("[GameWin] The scene has no level transition; the next level is not started.");
}

// With no current token, an answer still on its way matches nothing, and the multiplier button
// accepts a new press.
void GameWin::ForgetPendingAd() {
    pendingAd.reset();
}

} // namespace game
