#include "game/devtools/AutoplayBot.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/TouchInput.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/UIRect.h"
#include "game/boat/Boat.h"
#include "game/campaign/LevelController.h"
#include "game/control/GameController.h"
#include "game/core/StaticHelper.h"
#include "game/customize/UnlockSystem.h"
#include "game/devtools/ObstaclePolicy.h"
#include "game/level/LevelLayout.h"
#include "game/level/LevelSource.h"
#include "game/level/Tutorial.h"
#include "game/services/ObrikConsentDialog.h"
#include "game/services/PersistentData.h"
#include "game/ui/UIDirector.h"
#include "game/ui/screens/Customize.h"
#include "game/ui/screens/GameOver.h"
#include "game/ui/screens/GameWin.h"
#include "game/ui/screens/Gameplay.h"
#include "game/ui/screens/MainMenu.h"
#include "game/view/LevelTransitionAnimator.h"

#include <algorithm>
#include <cstdint>
#include <fmt/format.h>
#include <iostream>

namespace game {

std::string AutoplayBot::FormatResult(const Result& result, int levelsToPlay) {
    const std::string number = levelsToPlay > 0 ? fmt::format("{}/{}", result.number, levelsToPlay)
                                                : fmt::format("{}", result.number);
    const std::string continued =
        result.continues > 0 ? fmt::format(", {} crashes, {} continued", result.crashes, result.continues)
                             : "";
    if (result.finished) {
        return fmt::format(
            "[Autoplay] level {}: index {} {} finished: {:.2f} s to the finish line, {:.2f} s with "
            "the lap{}, coins {:+d} ({})",
            number, result.levelIndex, result.file, result.finishLineTime.value_or(result.time), result.time,
            continued, result.coins,
            result.throughWinScreen ? "on through the win screen" : "advanced by the bot; no transition yet");
    }
    return fmt::format("[Autoplay] level {}: index {} {} crashed after {:.2f} s{}, coins {:+d} ({})", number,
                       result.levelIndex, result.file, result.time, continued, result.coins,
                       result.throughGameOver ? "lost through the game-over screen"
                                              : "reloaded by the bot one second later");
}

std::string AutoplayBot::FormatTotal(const std::vector<Result>& results, int levelsToPlay, bool stoppedEarly,
                                     int startCoins, int storedCoins,
                                     const std::optional<Shopping>& shopping) {
    const auto finished =
        std::count_if(results.begin(), results.end(), [](const Result& r) { return r.finished; });
    double time = 0.0;
    int coins = 0;
    int rewards = 0;
    int crashes = 0;
    int continues = 0;
    for (const Result& r : results) {
        time += r.time;
        coins += r.coins;
        rewards += r.reward;
        crashes += r.crashes;
        continues += r.continues;
    }
    const std::int64_t prices = shopping ? shopping->prices : 0;
    // Wide: a balance near the integer limit saturates in the store, and the sum must not wrap here.
    const std::int64_t expected = static_cast<std::int64_t>(startCoins) + rewards - prices;
    const std::string bought =
        shopping ? fmt::format(", unlocks bought {} for {} coins", shopping->unlocks, shopping->prices) : "";
    const std::string agreed = shopping ? "the start balance plus the rewards minus the prices"
                                        : "the start balance plus the rewards";
    std::string line = fmt::format(
        "[Autoplay] total: {} levels, {} finished, {} lost, {} crashes, {} continues used, {:.2f} s "
        "simulated, coins {:+d}; rewards paid {}{}, stored coins {} ({})",
        results.size(), finished, static_cast<long>(results.size()) - finished, crashes, continues, time,
        coins, rewards, bought, storedCoins,
        expected == storedCoins ? agreed : fmt::format("expected {}", expected));
    if (stoppedEarly) line += fmt::format(" (stopped after {} of {} levels)", results.size(), levelsToPlay);
    return line;
}

std::ostream& AutoplayBot::Out() const {
    return out ? *out : std::cout;
}

double AutoplayBot::Now() const {
    return GetEngine().GetClock().TimeExact();
}

int AutoplayBot::Coins() const {
    return StaticHelper::gameController ? StaticHelper::gameController->data.coins : 0;
}

void AutoplayBot::OnCreate() {
    if (consentOnly) {
        engine::Log::Info("[Autoplay] The bot answers the consent dialog when it opens.");
        return;
    }
    if (!policy) policy = std::make_unique<ObstaclePolicy>();
    if (LevelController* controller = StaticHelper::levelController)
        levelLoaded = controller->OnLevelLoaded.Subscribe([this] { LevelLoaded(); });
    else
        engine::Log::Error("[Autoplay] The scene has no level controller; the bot has nothing to play.");
    if (Boat* boat = StaticHelper::boat)
        boatSpawned = boat->OnFinishedSpawn.Subscribe([this] { BoatSpawned(); });
    const std::string count =
        levelsToPlay > 0 ? fmt::format("{} levels", levelsToPlay) : "until the game quits";
    engine::Log::Info(handFromReplay
                          ? fmt::format("[Autoplay] Fingers come from the replay; the bot keeps the level "
                                        "flow for {}.",
                                        count)
                          : fmt::format("[Autoplay] The bot plays {}.", count));
}

int AutoplayBot::StoredCoins() const {
    return PersistentData::LoadJsonData<GameController::Data>(GameController::DATA_KEY).coins;
}

void AutoplayBot::Finish(bool stoppedEarly) {
    done = true;
    totalWritten = true;
    const std::optional<Shopping> shopping = shop ? std::optional<Shopping>(bought) : std::nullopt;
    Out() << FormatTotal(results, levelsToPlay, stoppedEarly, coinsAtRunStart, StoredCoins(), shopping)
          << std::endl;
    GetEngine().Quit();
}

void AutoplayBot::CloseLostLevel() {
    playing = false;
    current.finished = false;
    current.throughGameOver = true;
    current.time = Now() - levelStart;
    current.coins = Coins() - coinsAtStart;
    results.push_back(current);
    Out() << FormatResult(current, levelsToPlay) << std::endl;
}

void AutoplayBot::WriteLeftWinScreen() {
    leavingWinSince.reset();
    if (results.empty()) return;
    results.back().coins = Coins() - coinsAtStart;
    if (const UIDirector* director = StaticHelper::uiDirector)
        if (const GameWin* win = director->GetPanel<GameWin>()) results.back().reward = win->coinReward;
    Out() << FormatResult(results.back(), levelsToPlay) << std::endl;
}

void AutoplayBot::LevelLoaded() {
    if (done) return;
    if (leavingWinSince) WriteLeftWinScreen();
    // A level still open when a level loads was lost through the game-over screen and the transition.
    if (playing && crashRealTime) {
        CloseLostLevel();
        quitOnNextLoad = levelsToPlay > 0 && static_cast<int>(results.size()) >= levelsToPlay;
    }
    if (quitOnNextLoad) {
        Finish(false);
        return;
    }
    LevelController* controller = StaticHelper::levelController;
    LevelLayout* level = controller ? controller->currentLevel : nullptr;
    if (!level) return;
    if (!runStarted) {
        runStarted = true;
        coinsAtRunStart = Coins();
    }
    current = Result{};
    current.number = static_cast<int>(results.size()) + 1;
    current.levelIndex = controller->data.levelIndex;
    const LevelSource* source = level->Object().GetComponent<LevelSource>();
    current.file = source && !source->file.empty() ? source->file : level->Object().name;
    levelStart = Now();
    coinsAtStart = Coins();
    crashRealTime.reset();
    restartTapped = false;
    playing = true;
    if (Boat* boat = StaticHelper::boat) policy->OnLevelStart(*level, *boat);
}

void AutoplayBot::BoatSpawned() {
    // A level load spawns the boat before the level controller announces the level, and LevelLoaded starts
    // the policy then; a spawn while a level is under way is a continue.
    if (done || !playing) return;
    LevelController* controller = StaticHelper::levelController;
    LevelLayout* level = controller ? controller->currentLevel : nullptr;
    if (level && StaticHelper::boat) policy->OnLevelStart(*level, *StaticHelper::boat);
}

bool AutoplayBot::AnswerConsent() {
    if (!consentSearched) {
        consent = GetEngine().FindFirst<ObrikConsentDialog>();
        consentSearched = true;
    }
    if (!consent || !consent->IsOpen()) return false;
    if (LiftFinger()) return true;
    SetFinger(false);
    if (Tap(consent->acceptButton ? consent->acceptButton->Object().GetComponent<engine::UIRect>() : nullptr))
        engine::Log::Info("[Autoplay] The bot accepts the consent dialog.");
    return true;
}

void AutoplayBot::OnFrame() {
    if (done) return;
    if (!handFromReplay && AnswerConsent()) return;
    if (consentOnly) return;
    if (leavingWinSince) {
        LeaveThroughWinScreen();
        return;
    }
    if (TransitionRunning()) {
        SetFinger(false);
        return;
    }
    LevelController* controller = StaticHelper::levelController;
    Boat* boat = StaticHelper::boat;
    LevelLayout* level = controller ? controller->currentLevel : nullptr;
    if (!boat || !level || !playing) {
        SetFinger(false);
        if (++framesWithoutLevel >= GIVE_UP_FRAMES) GiveUp();
        return;
    }
    framesWithoutLevel = 0;
    if (boat->finished && !current.finishLineTime) current.finishLineTime = Now() - levelStart;
    if (!boat->alive) {
        if (!crashRealTime) {
            SetFinger(false);
            crashRealTime = GetEngine().GetClock().RealTimeExact();
            ++current.crashes;
        }
        AnswerGameOver();
        return;
    }
    if (crashRealTime) {
        // Back on the river after a crash: a paid continue.
        crashRealTime.reset();
        ++current.continues;
    }
    if (boat->completedFinishCircle) {
        EndLevel(true);
        return;
    }
    if (Shop()) return;
    // The lesson of a teaching level freezes time until the finger lifts: the bot lets go as it is told.
    if (const Tutorial* lesson = LevelLesson(*level);
        lesson && lesson->stopAtProgress >= 0.0f && !lesson->done && !lesson->step0) {
        SetFinger(false);
        return;
    }
    // From the finish line on the boat drives itself and ignores fingers.
    SetFinger(!boat->finished && policy->WantsFingerDown(*level, *boat));
}

void AutoplayBot::EndLevel(bool finished) {
    current.finished = finished;
    const UIDirector* director = StaticHelper::uiDirector;
    current.throughWinScreen = finished && director && director->GetPanel<GameWin>();
    current.time = Now() - levelStart;
    current.coins = Coins() - coinsAtStart;
    results.push_back(current);
    playing = false;
    // A level left through the win screen is written once it is left, with the reward the screen paid.
    if (!current.throughWinScreen) Out() << FormatResult(current, levelsToPlay) << std::endl;
    // Lifted before the next level, so its first touch is a fresh finger-down that starts it.
    SetFinger(false);
    const bool last = levelsToPlay > 0 && static_cast<int>(results.size()) >= levelsToPlay;
    if (current.throughWinScreen) {
        // The win screen's next button starts the transition, which loads the next level; a last level
        // quits once it is loaded, as a level the bot loads itself does.
        leavingWinSince = GetEngine().GetClock().RealTimeExact();
        quitOnNextLoad = last;
        return;
    }
    if (last) done = true;
    // Stands in for the level transition: after a finish the index already points at the next level.
    if (LevelController* controller = StaticHelper::levelController) controller->LoadLevelFromData();
    // The screen that ended the level (game over) would stay over the reloaded level and keep the finger off
    // the river; the real way back ends in the play screen too, through the menu and a touch on the river.
    if (UIDirector* ui = StaticHelper::uiDirector) ui->EnterPanel<Gameplay>(false);
    if (last) Finish(false);
}

const Tutorial* AutoplayBot::LevelLesson(const LevelLayout& level) {
    // A level file's lesson is the level's child "Tutorial"; a search of the whole scene every frame would
    // cost more than the frame's physics.
    const engine::SceneObject* holder = level.Object().Find("Tutorial");
    return holder ? holder->GetComponent<Tutorial>() : nullptr;
}

bool AutoplayBot::TransitionRunning() const {
    // Asked every frame: the scene's one transition is looked up once, and again only while there is none.
    if (!transition) transition = GetEngine().FindFirst<LevelTransitionAnimator>();
    return transition && transition->IsTransitioning();
}

void AutoplayBot::LeaveThroughWinScreen() {
    if (LiftFinger()) return;
    const double waited = GetEngine().GetClock().RealTimeExact() - *leavingWinSince;
    if (waited >= WIN_SCREEN_WAIT) {
        engine::Log::Error(fmt::format("[Autoplay] The win screen did not lead on within {:.0f} s; the bot "
                                       "loads the next level itself.",
                                       WIN_SCREEN_WAIT));
        WriteLeftWinScreen();
        const bool last = quitOnNextLoad;
        quitOnNextLoad = false;
        if (last) done = true;
        if (LevelController* controller = StaticHelper::levelController) controller->LoadLevelFromData();
        if (last) Finish(false);
        return;
    }
    if (handFromReplay || TransitionRunning()) return;
    const UIDirector* director = StaticHelper::uiDirector;
    const GameWin* win = director ? director->GetPanel<GameWin>() : nullptr;
    if (!win || !Pressable(*win)) return;
    // The state on screen decides the button: take the multiplier when it is offered, then go on.
    const bool multiplierShown = win->stateMultiplier && win->stateMultiplier->Object().ActiveInHierarchy();
    const engine::UIRect* button = multiplierShown ? win->buttonMultiplier : win->buttonNext;
    Tap(button);
}

bool AutoplayBot::LiftFinger() {
    const bool lifted = tapping;
    tapping = false;
    SetFinger(false);
    return lifted;
}

std::optional<int> AutoplayBot::AffordablePrice() const {
    const UIDirector* director = StaticHelper::uiDirector;
    const Customize* customize = director ? director->GetPanel<Customize>() : nullptr;
    if (!customize) return std::nullopt;
    const int price = customize->CurrentPrice();
    if (price < 0 || Coins() < price) return std::nullopt;
    return price;
}

bool AutoplayBot::Shop() {
    if (!shop || handFromReplay) return false;
    if (shopStep != ShopStep::None && tapping) {
        LiftFinger();
        return true;
    }
    const UIDirector* director = StaticHelper::uiDirector;
    const UnlockSystem* unlocks = StaticHelper::unlockSystem;
    const MainMenu* menu = director ? director->GetPanel<MainMenu>() : nullptr;
    Customize* customize = director ? director->GetPanel<Customize>() : nullptr;
    if (!menu || !customize || !unlocks || !menu->customizeButton) return false;
    const auto rectOf = [](const engine::Button* button) {
        return button ? button->Object().GetComponent<engine::UIRect>() : nullptr;
    };
    switch (shopStep) {
    case ShopStep::None:
        if (!menu->IsVisible() || !Pressable(*menu) || !AffordablePrice()) return false;
        SetFinger(false);
        if (Tap(rectOf(menu->customizeButton))) shopStep = ShopStep::Opening;
        return true;
    case ShopStep::Opening:
        if (Pressable(*customize)) shopStep = ShopStep::Buying;
        return true;
    case ShopStep::Buying:
        if (const std::optional<int> price = AffordablePrice(); !price) {
            shopStep = ShopStep::Leaving;
        } else if (Tap(rectOf(customize->unlockButton))) {
            shopPrice = *price;
            unlockedBefore = unlocks->unlockedItems.size();
            shopTapFrame = GetEngine().GetClock().FrameCount();
            shopStep = ShopStep::Rolling;
        }
        return true;
    case ShopStep::Rolling:
        if (customize->RouletteRunning()) return true;
        if (unlocks->unlockedItems.size() == unlockedBefore) {
            // The tap's click comes with the lift; a purchase that never starts is given up after a while.
            if (GetEngine().GetClock().FrameCount() - shopTapFrame > TAP_GAP_FRAMES)
                shopStep = ShopStep::Leaving;
            return true;
        }
        ++bought.unlocks;
        bought.prices += shopPrice;
        // What the level gains is counted without what the bot spends.
        coinsAtStart -= shopPrice;
        Out() << fmt::format("[Autoplay] bought {} for {} coins, {} left", unlocks->selectedItem, shopPrice,
                             Coins())
              << std::endl;
        shopStep = ShopStep::Leaving;
        return true;
    case ShopStep::Leaving:
        if (menu->IsVisible()) {
            shopStep = ShopStep::None;
            return true;
        }
        Tap(rectOf(customize->backButton));
        return true;
    }
    return false;
}

bool AutoplayBot::Pressable(const UIPanel& screen) {
    return screen.IsInteractable() && screen.canvasGroup && screen.canvasGroup->alpha >= 1.0f;
}

bool AutoplayBot::Tap(const engine::UIRect* button) {
    // Only a button that has popped in to full size is where it is drawn; a screen's answer, and the next
    // button's pop after it, take a few frames, and a second tap meanwhile would press the same button again.
    const auto* tweens = engine::TweenManager::Find(GetEngine());
    if (!button || !button->IsLaidOut() || button->GetTransform().LocalScale().x < 0.99f) return false;
    if (tweens && tweens->IsTweening(&button->GetTransform())) return false;
    if (GetEngine().GetClock().FrameCount() - pressFrame < TAP_GAP_FRAMES) return false;
    const glm::vec2 at = button->ScreenRect().Center();
    auto* touch = GetEngine().GetSystem<engine::TouchInput>();
    if (!touch) return false;
    touch->Press(FINGER_ID, at);
    pressedAt = at;
    fingerDown = true;
    pressFrame = GetEngine().GetClock().FrameCount();
    tapping = true;
    return true;
}

void AutoplayBot::AnswerGameOver() {
    if (LiftFinger()) return;
    const UIDirector* director = StaticHelper::uiDirector;
    const GameOver* over = director ? director->GetPanel<GameOver>() : nullptr;
    const double waited = GetEngine().GetClock().RealTimeExact() - *crashRealTime;
    if (!over) {
        // No game-over screen in this scene: the bot reloads the level as the screen's restart would.
        if (waited >= CRASH_WAIT) EndLevel(false);
        return;
    }
    if (restartTapped || TransitionRunning()) {
        restartTapped = true;
        if (waited >= WIN_SCREEN_WAIT + CRASH_WAIT) {
            engine::Log::Error(fmt::format("[Autoplay] The game-over screen did not lead on within {:.0f} s; "
                                           "the bot reloads the level itself.",
                                           WIN_SCREEN_WAIT));
            EndLevel(false);
        }
        return;
    }
    if (waited >= WIN_SCREEN_WAIT + CRASH_WAIT) {
        engine::Log::Error(fmt::format(
            "[Autoplay] The game-over screen did not come within {:.0f} s; the bot reloads the level itself.",
            WIN_SCREEN_WAIT));
        EndLevel(false);
        return;
    }
    if (handFromReplay || !Pressable(*over)) return;
    // Continue while it is offered (the ad pays for it); otherwise the level is lost through restart.
    if (over->stateContinue && over->stateContinue->Object().ActiveInHierarchy()) {
        Tap(over->continueButton);
        return;
    }
    if (over->stateOver && over->stateOver->Object().ActiveInHierarchy() && Tap(over->restartButton))
        restartTapped = true;
}

void AutoplayBot::GiveUp() {
    engine::Log::Error(fmt::format(
        "[Autoplay] No level to play for {} frames; the bot stops and the game quits.", GIVE_UP_FRAMES));
    Finish(levelsToPlay > 0);
}

void AutoplayBot::SetFinger(bool down) {
    if (handFromReplay) return;
    auto* touch = GetEngine().GetSystem<engine::TouchInput>();
    if (!touch) return;
    const std::int64_t frame = GetEngine().GetClock().FrameCount();
    // A finger lifted behind the bot's back (the window lost focus) is pressed again. A press lands at the
    // start of the next frame, so it is only missed from then on.
    if (fingerDown && frame > pressFrame) {
        const auto& fingers = touch->Fingers();
        const bool present = std::any_of(fingers.begin(), fingers.end(),
                                         [](const engine::Finger& f) { return f.id == FINGER_ID; });
        if (!present) fingerDown = false;
    }
    if (down == fingerDown) return;
    fingerDown = down;
    if (down) {
        touch->Press(FINGER_ID, fingerAt);
        pressedAt = fingerAt;
        pressFrame = frame;
    } else {
        // Where it landed: a tap on a button must lift over it to count.
        touch->Release(FINGER_ID, pressedAt);
    }
}

void AutoplayBot::OnDestroy() {
    if (totalWritten || consentOnly) return;
    totalWritten = true;
    const bool stoppedEarly = levelsToPlay > 0 && static_cast<int>(results.size()) < levelsToPlay;
    const std::optional<Shopping> shopping = shop ? std::optional<Shopping>(bought) : std::nullopt;
    Out() << FormatTotal(results, levelsToPlay, stoppedEarly, coinsAtRunStart, StoredCoins(), shopping)
          << std::endl;
}

} // namespace game
