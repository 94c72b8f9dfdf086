/*
 * Carries a level attempt from the first drive to the return to the menu by turning events into
 * calls. OnCreate loads the stored record, settles any debt in it and subscribes to the boat, the
 * screens and the level loader; after that the work runs from those events, while OnFrame polls
 * the developer keys. A finish books the fill and the reward, and the win screen pays later
 * through OnCoinsPaid, so data.unpaidReward bridges the gap. Screens hold pointers into this
 * object, which must therefore outlive their use of them.
 */
#include "game/control/GameController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Keyboard.h"
#include "engine/math/SpaceMath.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "game/boat/Boat.h"
#include "game/boat/BoatInput.h"
#include "game/campaign/LevelController.h"
#include "game/control/DebugUI.h"
#include "game/control/DeveloperActions.h"
#include "game/core/StaticHelper.h"
#include "game/level/Coin.h"
#include "game/level/FinishCheckers.h"
#include "game/level/LevelLayout.h"
#include "game/level/TrashMeter.h"
#include "game/level/Tutorial.h"
#include "game/path/BezierSpline.h"
#include "game/services/Audio.h"
#include "game/services/Obrik.h"
#include "game/services/ObrikApp.h"
#include "game/services/ObrikConfigAccess.h"
#include "game/services/ObrikConsentDialog.h"
#include "game/services/ObrikTracker.h"
#include "game/services/PersistentData.h"
#include "game/ui/UIDirector.h"
#include "game/ui/screens/AndroidRate.h"
#include "game/ui/screens/Customize.h"
#include "game/ui/screens/GameOver.h"
#include "game/ui/screens/GameWin.h"
#include "game/ui/screens/Gameplay.h"
#include "game/ui/screens/HeaderCurrency.h"
#include "game/ui/screens/HeaderProgressBar.h"
#include "game/ui/screens/MainMenu.h"
#include "game/ui/screens/Settings.h"
#include "game/util/TransformExtensions.h"
#include "game/view/CameraFollow.h"
#include "game/view/LevelTransitionAnimator.h"
#include "game/view/VisualController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fmt/format.h>
#include <limits>

namespace game {

namespace {

Gameplay* GameplayPanel() {
    return StaticHelper::uiDirector ? StaticHelper::uiDirector->GetPanel<Gameplay>() : nullptr;
}

} // namespace

// A configured 0 becomes 1 and a 7 becomes 3, so the allowance is at least one whatever the
// service sends.
int GameController::ClampedContinueCount() {
    return std::clamp(Obrik::gameConfig().continue_count, 1, 3);
}

void GameController::OnCreate() {
    // The menu's stored flags are in force before the menu is first opened.
    if (DebugUI* debug = StaticHelper::debugUI) debug->LoadPrefs();
    data = PersistentData::LoadJsonData<Data>(DATA_KEY);
    // Runs after the load, which supplies the debt, and before the screens are wired, so the
    // header is given a balance that already holds the payment.
    PayUnpaidReward();
    RefreshContinueCount();
    if (LevelController* levels = StaticHelper::levelController) {
        levels->ListenForCompletedLevels(OnLevelCompleted);
        // Runs for each loaded level, so what belongs to one level, such as its meter and its
        // lesson, is hooked up again here rather than once in OnCreate.
        levelLoaded = levels->OnLevelLoaded.Subscribe([this, levels] {
            if (UIDirector* director = StaticHelper::uiDirector)
                if (auto* progress = director->GetHeader<HeaderProgressBar>())
                    progress->SetProgress(0.0f, false);
            // A crash screen still pending belongs to the level just replaced; it must not come up over
            // the new one.
            if (auto* tweens = engine::TweenManager::Find(GetEngine())) tweens->Kill(GAME_OVER_ENTRY_ID);
            if (LevelLayout* level = levels->currentLevel) {
                ShowStoredTrashFill(*level);
                ListenToTheLesson(*level);
            }
        });
    }
    if (VisualController* visuals = StaticHelper::visualController)
        visuals->ListenForCompletedLevels(OnLevelCompleted);
    ListenToTheBoat();
    ListenToTheScreens();
    if (auto* transition = GetEngine().FindFirst<LevelTransitionAnimator>(true))
        levelExchanged = transition->OnLevelExchanged.Subscribe(
            [this](bool levelCompleted) { LoadMainMenuAfterGame(levelCompleted); });
}

void GameController::ListenToTheBoat() {
    Boat* boat = StaticHelper::boat;
    if (!boat) return;
    passedFinishLine = boat->OnPassedFinishLine.Subscribe([this] { OnFinishReached(); });
    wrecked = boat->OnWrecked.Subscribe([this] { OnBoatCrashed(); });
    if (auto* input = boat->Object().GetComponent<BoatInput>())
        firstDrive = input->OnFirstDriveAfterSpawn.Subscribe([this] { OnStartedMoving(); });
}

void GameController::ListenToTheScreens() {
    UIDirector* director = StaticHelper::uiDirector;
    if (!director) return;
    if (auto* over = director->GetPanel<GameOver>()) {
        over->continuesAvailable = &continuesAvailable;
        continueEarned = over->OnContinueEarned.Subscribe([this] { Respawn(); });
    }
    if (auto* win = director->GetPanel<GameWin>()) {
        win->trashFill = &data.trashFill;
        coinsPaid = win->OnCoinsPaid.Subscribe([this](int amount) {
            // The screen pays the level's reward (and any multiplied extra): nothing is owed any more.
            data.unpaidReward = 0;
            // The debt is cleared before this call because AddCoins saves the record, so the
            // payment and the cleared debt reach storage together. The header is left alone here,
            // as the flying coins count it up.
            AddCoins(amount, false);
        });
        meterEmptied = win->OnMeterEmptied.Subscribe([this] {
            data.trashFill = 0.0f;
            SaveData();
        });
        coinFlight =
            win->OnCoinFlight.Subscribe([this](int amount, const ScreenRect& from, int most, float time) {
                PlayCoinFlyAnimation(amount, from, most, time);
            });
    }
    if (auto* customize = director->GetPanel<Customize>()) {
        customize->balance = &data.coins;
        if (DebugUI* debug = StaticHelper::debugUI) customize->devCustomize = &debug->values.devCustomize;
        coinsSpent = customize->OnCoinsSpent.Subscribe([this](int price) { RemoveCoins(price); });
    }
    if (auto* header = director->GetHeader<HeaderCurrency>()) header->balance = &data.coins;
    backPressed = director->OnBackPressed.Subscribe([this] { UIDirector_OnBackPressed(); });
}

// The first case that matches takes the key and ends the search, so the order is the priority. A
// visible main menu comes before the popups, and therefore handles the key itself even while a
// popup is queued.
void GameController::UIDirector_OnBackPressed() {
    UIDirector* director = StaticHelper::uiDirector;
    if (!director) return;
    if (const auto* consent = GetEngine().FindFirst<ObrikConsentDialog>(); consent && consent->IsOpen())
        return;
    if (MainMenu* menu = director->GetPanel<MainMenu>(); menu && menu->IsVisible()) {
        menu->OnBackKey();
        return;
    }
    // Only the front popup is asked. If it is not interactable, the key falls through to the
    // panels below.
    if (!director->popupQueue.empty())
        if (UIPopup* top = director->popupQueue.front().first; top && top->IsInteractable()) {
            top->Hide(true);
            return;
        }
    if (Settings* settings = director->GetPanel<Settings>(); settings && settings->IsInteractable()) {
        settings->OnBackButton();
        return;
    }
    if (Customize* customize = director->GetPanel<Customize>(); customize && customize->IsVisible()) {
        customize->OnBackKey();
        return;
    }
    if (AndroidRate* rate = director->GetPanel<AndroidRate>(); rate && rate->CanClose())
        rate->OnCloseButton();
}

void GameController::ListenToTheLesson(LevelLayout& level) {
    // The subscriptions to the level just replaced go in any case.
    lessonStopped = {};
    lessonResumed = {};
    Tutorial* lesson = level.Object().GetComponentInChildren<Tutorial>();
    if (!lesson) return;
    lessonStopped = lesson->OnStopPointReached.Subscribe([] {
        if (Gameplay* gameplay = GameplayPanel()) gameplay->SetTutorialReleaseStart();
    });
    lessonResumed = lesson->OnFingerLifted.Subscribe([] {
        if (Gameplay* gameplay = GameplayPanel()) gameplay->SetTutorialReleaseDone();
    });
}

void GameController::ShowStoredTrashFill(LevelLayout& level) {
    // The meter starts a level at the fill stored before it; the bags of this finish then add to it.
    if (auto* meter = level.Object().GetComponentInChildren<TrashMeter>()) meter->SetProgress(data.trashFill);
}

void GameController::RefreshContinueCount() {
    continuesAvailable = ClampedContinueCount();
}

// With an allowance of 3 and 2 still available, 1 has been used. Zero means no continue has been
// spent yet, which OnStartedMoving relies on.
int GameController::ContinuesUsedThisLevel() const {
    return ClampedContinueCount() - continuesAvailable;
}

void GameController::OnStartedMoving() {
    if (UIDirector* director = StaticHelper::uiDirector) {
        // Touching the river from the menu is the other way to start playing.
        if (const MainMenu* menu = director->GetPanel<MainMenu>(); menu && menu->IsVisible())
            director->EnterPanel<Gameplay>(true);
        if (Gameplay* gameplay = director->GetPanel<Gameplay>()) gameplay->OnStartedMoving();
    }
    // A respawn leads to another first drive and so comes here too; only an attempt with no
    // continue used counts as a level start. The index is zero-based, so index 0 is reported as
    // level 1.
    if (ContinuesUsedThisLevel() == 0) {
        const int levelIndex =
            StaticHelper::levelController ? StaticHelper::levelController->data.levelIndex : 0;
        ObrikTracker::LevelStarted(levelIndex + 1);
    }
}

// The order matters: the fill is raised first since it decides which reward applies, and both are
// set before the listeners of OnLevelCompleted run. The level's length is read before the event
// too, so a listener that changes the level cannot alter the reward.
void GameController::OnFinishReached() {
    LevelController* levels = StaticHelper::levelController;
    const int levelIndex = levels ? levels->data.levelIndex : 0;
    ObrikTracker::LevelCompleted(levelIndex + 1, 0);
    if (levels && levels->currentLevel)
        if (auto* checkers = levels->currentLevel->Object().GetComponentInChildren<FinishCheckers>())
            checkers->OnFinishReached();
    // From an empty bin the fill goes 0.25, 0.5, 0.75, 1.0, so the fourth finish takes the special
    // reward values and the longer wait of 4.25 seconds. The win screen's OnMeterEmptied then sets
    // it back to 0.
    data.trashFill += 0.25f;
    // What the win screen will pay, stored in the same frame as the level's completion.
    const float length = levels && levels->currentLevel ? levels->currentLevel->length : 0.0f;
    data.unpaidReward = GameWin::RewardForLength(
        length, data.trashFill >= 1.0f ? ObrikConfigAccess::GetGameWinSpecialRewardValues()
                                       : ObrikConfigAccess::GetGameWinBasicRewardValues());
    Audio::PlayNamed(&Audio::levelComplete);
    OnLevelCompleted.Raise();
    MoveCameraToFinish();
    if (Boat* boat = StaticHelper::boat) {
        boat->finished = true;
        boat->accelerating = true;
    }
    const bool binFull = std::abs(data.trashFill - 1.0f) < 0.0001f;
    if (auto* tweens = engine::TweenManager::Find(GetEngine())) {
        // Real time: the win screen comes even while the game's time scale is 0.
        tweens
            ->DelayedCall(
                binFull ? GAME_WIN_DELAY_FULL_BIN : GAME_WIN_DELAY,
                [] {
                    if (UIDirector* director = StaticHelper::uiDirector) director->EnterPanel<GameWin>(true);
                },
                true)
            .SetId(GAME_WIN_ENTRY_ID)
            .TieTo(*this);
    }
    // Stores the raised fill and the owed reward while the win screen is still seconds away. If
    // the game stops before it pays, PayUnpaidReward finds the debt at the next start.
    SaveData();
}

void GameController::OnBoatCrashed() {
    if (auto* tweens = engine::TweenManager::Find(GetEngine())) {
        tweens
            ->DelayedCall(
                GAME_OVER_DELAY,
                [] {
                    if (UIDirector* director = StaticHelper::uiDirector) director->EnterPanel<GameOver>(true);
                },
                true)
            .SetId(GAME_OVER_ENTRY_ID)
            .TieTo(*this);
    }
}

void GameController::Respawn() {
    if (Boat* boat = StaticHelper::boat) boat->Respawn();
}

void GameController::LoadMainMenuAfterGame(bool levelCompleted) {
    const int levelIndex = StaticHelper::levelController ? StaticHelper::levelController->data.levelIndex : 0;
    const int rateUsLevel = ObrikConfigAccess::GetRateUsAfterLevel();
    // With a rate level of 5, index 5 asks for no interstitial, so no ad precedes the rate screen
    // when it first falls due; index 4 and index 6 both ask for one.
    if (levelIndex != rateUsLevel)
        Obrik::showInterstitial(levelCompleted ? ObrikApp::AD_INTERSTITIAL_LEVEL_COMPLETED
                                               : ObrikApp::AD_INTERSTITIAL_LEVEL_FAILED);
    EnableCameraFollow();
    UIDirector* director = StaticHelper::uiDirector;
    if (director)
        if (MainMenu* menu = director->GetPanel<MainMenu>()) menu->firstLaunch = false;
    // Due from the rate level onwards, not just on it, for as long as the service agrees. The
    // level is tested first, so the service is not asked before that level is reached.
    const bool rateDue = levelIndex >= rateUsLevel && Obrik::showCustomRateAppPopup();
    if (director) {
        if (rateDue && director->GetPanel<AndroidRate>())
            director->EnterPanel<AndroidRate>(true);
        else
            director->EnterPanel<MainMenu>(true);
    }
    // Gives the next level its full allowance, which also brings ContinuesUsedThisLevel back to 0,
    // so its first drive is reported as a new start.
    RefreshContinueCount();
    // Coins still in flight and other screen-space effects live under the UI camera.
    if (engine::Camera* uiCamera = StaticHelper::uiCamera)
        TransformExtensions::DestroyAllChildren(uiCamera->GetTransform());
}

void GameController::PayUnpaidReward() {
    if (data.unpaidReward <= 0) {
        data.unpaidReward = 0;
        return;
    }
    // The debt is copied and cleared first, so the save inside AddCoins stores the new balance and
    // the zero debt in one record. Saved apart, a stop between the two could pay twice or not at
    // all.
    const int owed = data.unpaidReward;
    data.unpaidReward = 0;
    // The win screen empties a full meter when it pays; it never came.
    if (data.trashFill >= 1.0f) data.trashFill = 0.0f;
    engine::Log::Info(fmt::format(
        "[GameController] Paid {} coins owed for the level completed before the game last stopped", owed));
    AddCoins(owed, false);
}

void GameController::AddCoins(int amount, bool updateUI) {
    // The sum is taken in 64 bits because an int could overflow before it is clamped: 2147483600
    // plus 500 gives 2147484100, which is stored as 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(data.coins) + amount;
    data.coins = static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    if (updateUI) ShowBalance();
    SaveData();
}

void GameController::RemoveCoins(int amount) {
    // A price above the balance is ignored without telling the caller: with 300 coins and a price
    // of 500 nothing changes and nothing is saved. A price equal to the balance goes through and
    // leaves 0.
    if (data.coins < amount) return;
    data.coins -= amount;
    ShowBalance();
    SaveData();
}

void GameController::ShowBalance() {
    if (UIDirector* director = StaticHelper::uiDirector)
        if (auto* header = director->GetHeader<HeaderCurrency>()) header->SetCurrency(data.coins, false);
}

void GameController::SaveData() {
    PersistentData::SaveJsonData(data, DATA_KEY);
}

void GameController::MoveCameraToFinish() {
    CameraFollow* follow = GetEngine().FindFirst<CameraFollow>();
    if (!follow) return;
    // The follow is switched off before the glide starts, so that the two do not both steer the
    // rig. It goes off even when no finish area is found, and stays so until EnableCameraFollow.
    follow->SetEnabled(false);
    LevelController* levels = StaticHelper::levelController;
    LevelLayout* level = levels ? levels->currentLevel : nullptr;
    const engine::SceneObject* finishArea =
        level && level->finishPath ? level->finishPath->Object().Parent() : nullptr;
    auto* tweens = engine::TweenManager::Find(GetEngine());
    if (!finishArea || !tweens) return;
    tweens->Move(follow->GetTransform(), finishArea->transform.Position(), CAMERA_TO_FINISH_DURATION)
        .SetId(CAMERA_TO_FINISH_ID);
}

void GameController::EnableCameraFollow() {
    CameraFollow* follow = GetEngine().FindFirst<CameraFollow>();
    if (!follow) return;
    // A glide to the finish still under way would drag the rig away from the boat it follows again.
    if (auto* tweens = engine::TweenManager::Find(GetEngine())) tweens->Kill(CAMERA_TO_FINISH_ID);
    follow->SetEnabled(true);
}

std::vector<int> GameController::CoinFlightShares(int amount, int maxVisibleCoins) {
    std::vector<int> shares;
    if (amount == 0) return shares;
    const int visible = std::min(amount, maxVisibleCoins);
    // A negative amount or a cap of 0 or less ends here, which also keeps a zero divisor out of
    // the division below.
    if (visible <= 0) return shares;
    // Integer division rounds down and the last coin takes the remainder: 50 coins with at most 20
    // visible give 19 coins worth 2 and a last one worth 12. With 5 coins and the same cap, five
    // fly, worth 1 each.
    const int perCoin = visible < amount ? amount / visible : 1;
    int left = amount;
    for (int i = 0; i < visible; ++i) {
        const int value = i == visible - 1 ? left : perCoin;
        shares.push_back(value);
        left -= perCoin;
    }
    return shares;
}

// Purely for show: the coins raise the header and not data.coins, so a caller that pays must
// change the balance itself.
void GameController::PlayCoinFlyAnimation(int amount, const ScreenRect& inRect, int maxVisibleCoins,
                                          float time) {
    const std::vector<int> shares = CoinFlightShares(amount, maxVisibleCoins);
    auto* tweens = engine::TweenManager::Find(GetEngine());
    if (shares.empty() || !tweens) return;
    const int visible = static_cast<int>(shares.size());
    for (int i = 0; i < visible; ++i) {
        const int value = shares[static_cast<std::size_t>(i)];
        // Departures are spread evenly from 0: four coins over 1 second leave at 0, 0.25, 0.5 and
        // 0.75. The rectangle is captured by value because the caller's may be gone by the time a
        // coin starts.
        tweens
            ->DelayedCall(static_cast<float>(i) * (time / static_cast<float>(visible)),
                          [this, i, visible, value, inRect] { SpawnFlyingCoin(i, visible, value, inRect); })
            .TieTo(*this);
    }
}

void GameController::SpawnFlyingCoin(int, int, int value, const ScreenRect& inRect) {
    // Coins fly in front of the UI camera; without one, or without a coin template, the flight is skipped
    // (the balance was already changed by the caller).
    engine::Camera* uiCamera = StaticHelper::uiCamera;
    if (!uiCamera || !prefabCoin.IsValid()) return;

    // The mean of the corners is the centre of the rectangle. The draws are taken in a fixed
    // order, x, y, turn and then the coin's drift, and a seeded stream repeats a flight only while
    // that order holds.
    glm::vec3 at = (inRect.corners[0] + inRect.corners[1] + inRect.corners[2] + inRect.corners[3]) * 0.25f;
    at.x += random.Value() - 0.5f;
    at.y += random.Value() - 0.5f;
    // One unit nearer the camera than the rectangle, so the coin shows in front of the screen it leaves.
    at = engine::math::MoveTowards(at, uiCamera->GetTransform().Position(), 1.0f);
    const glm::quat turn = engine::math::AngleAxis((random.Value() - 0.5f) * 90.0f, engine::math::UP);

    engine::SceneObject& object = prefabCoin.Instantiate(uiCamera->Object());
    object.transform.SetPosition(at);
    object.transform.SetRotation(turn);
    TransformExtensions::SetLayerRecursively(object, UI_LAYER);
    if (Coin* coin = object.GetComponent<Coin>()) {
        coin->DrawDrift(random);
        // Subscriptions of coins already gone are dropped before a new one is stored, so the list
        // does not grow with every flight.
        std::erase_if(coinArrivals,
                      [](const engine::Subscription& arrival) { return !arrival.IsConnected(); });
        // Subscribed before the animation starts, so the arrival cannot be missed. Each coin
        // brings its own share, and since the shares add up to the amount, the header has been
        // given exactly that amount once they have all landed.
        coinArrivals.push_back(coin->OnReachedHeader.Subscribe([](int amount) {
            if (UIDirector* director = StaticHelper::uiDirector)
                if (auto* header = director->GetHeader<HeaderCurrency>()) header->AddAmount(amount, false);
        }));
        coin->AnimateSpawnUIInRect();
        coin->rewardAmount = value;
    }
}

void GameController::OnFrame() {
    auto* keys = GetEngine().GetSystem<engine::Keyboard>();
    if (!keys) return;
    // Key 0 marks menu-only rows and is skipped, so the keyboard is not asked about it. Two keys
    // pressed in one frame both run, in table order.
    for (const DeveloperActions::Action& action : DeveloperActions::Table())
        if (action.key != 0 && keys->WasPressed(action.key)) action.run();
}

} // namespace game
