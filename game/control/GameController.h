// The hub of one level attempt: owns the coin balance and the finish bin's trash fill (one stored record),
// reacts to the boat's first movement, its crash and the finish line, counts the continues left in the level,
// returns the game to the menu (or, when the services ask for it, the rate screen) after each level, plays
// the coin flight to the coin header, routes the back key among the screens, and reads the keys of the
// developer actions (DeveloperActions, the table the debug menu's buttons share).
// The back key: on the main menu it queues the exit prompt; with a popup on top it closes the popup; on the
// settings and customize panels it goes back to the menu (the customize panel not while its roulette runs),
// on the rate screen it closes it once its close button is there;
// during play and on the game-over and win screens it does nothing, so no progress is ever lost by it; and
// while the services' consent dialog is open it does nothing, as the dialog wants an answer.
// Hooks: OnCreate (the debug menu's stored values, record, continue allowance, subscriptions), OnFrame
// (developer keys).
// Peers through the registry: debugUI (LoadPrefs), levelController (hands it OnLevelCompleted, listens to
// OnLevelLoaded), visualController (hands it OnLevelCompleted), boat and its BoatInput (listens to the finish
// line, the wreck and the first drive), uiDirector (OnBackPressed; MainMenu, Gameplay, Settings, AndroidRate,
// ExitPopup, HeaderProgressBar; GameOver, GameWin, Customize and HeaderCurrency, whose events it listens to
// and to which it wires its continues, its trash fill, its balance and the debug menu's developer flag),
// uiCamera; the scene's CameraFollow and LevelTransitionAnimator (found as their single instances;
// OnLevelExchanged returns the game to the menu); the loaded level's Tutorial (its stop point and finger lift
// drive the gameplay hint), FinishCheckers at the finish and TrashMeter at each load; each flying Coin's
// OnReachedHeader.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Template.h"
#include "engine/render/RandomStream.h"
#include "game/services/JsonRecord.h"
#include "game/ui/ScreenRect.h"

#include <glm/glm.hpp>
#include <random>
#include <vector>

namespace game {

class LevelLayout;

class GameController : public engine::Component {
public:
    static constexpr const char* DATA_KEY = "GAMECONTROLLER_DATA_KEY";
    // Ids of the delayed screen entries, so that they can be found and cancelled.
    static constexpr const char* GAME_WIN_ENTRY_ID = "GameController.GameWinEntry";
    static constexpr const char* GAME_OVER_ENTRY_ID = "GameController.GameOverEntry";
    static constexpr float GAME_WIN_DELAY = 3.5f;
    static constexpr float GAME_WIN_DELAY_FULL_BIN = 4.25f;
    static constexpr float GAME_OVER_DELAY = 1.0f;
    // The rig's glide to the finish area, found again when the follow is switched back on.
    static constexpr const char* CAMERA_TO_FINISH_ID = "GameController.CameraToFinish";
    static constexpr float CAMERA_TO_FINISH_DURATION = 1.0f;
    // The layer the UI camera draws; flying coins go on it with all their parts.
    static constexpr int UI_LAYER = 5;

    struct Data {
        int coins = 0;
        float trashFill = 0.0f; // 0..1, +0.25 per finished level
        // Coins a completed level is owed until its win screen pays them: stored with the level's
        // completion, so a game stopped in between pays them at its next start.
        int unpaidReward = 0;
        GAME_JSON_RECORD(Data, coins, trashFill, unpaidReward)
    };

    using ScreenRect = game::ScreenRect;

    Data data;
    int continuesAvailable = 1;
    engine::Template prefabCoin; // the flying coin
    // Every random draw of the coin flights (where each coin appears, its turn and drift); seed it for
    // reproducible flights.
    engine::RandomStream random{std::random_device{}()};
    engine::Event<> OnLevelCompleted;

    void OnCreate() override;
    void OnFrame() override;

    void OnStartedMoving();
    void OnFinishReached();
    void OnBoatCrashed();
    void Respawn();
    void LoadMainMenuAfterGame(bool levelCompleted);
    void RefreshContinueCount();
    int ContinuesUsedThisLevel() const;
    // Saturates at the integer limits rather than wrapping.
    void AddCoins(int amount, bool updateUI);
    void RemoveCoins(int amount);
    void SaveData();
    void MoveCameraToFinish();
    void EnableCameraFollow();
    void PlayCoinFlyAnimation(int amount, const ScreenRect& inRect, int maxVisibleCoins, float time);
    // The phone's back button or Escape, once a frame.
    void UIDirector_OnBackPressed();

    // What each visible coin of a flight is worth: they add up to `amount` exactly, the last taking what is
    // left. Empty when nothing flies.
    static std::vector<int> CoinFlightShares(int amount, int maxVisibleCoins);
    // The remote continue allowance clamped to 1..3.
    static int ClampedContinueCount();

private:
    // Pays the reward of a level completed in an earlier run whose win screen never came.
    void PayUnpaidReward();
    void SpawnFlyingCoin(int index, int visible, int value, const ScreenRect& inRect);
    // The coin header shows the stored balance, without animation.
    void ShowBalance();
    // The finish sequence follows the boat's finish line, the game-over screen its wreck, the gameplay
    // screen its first drive after a spawn.
    void ListenToTheBoat();
    // The end-of-level screens read the record and the continues through pointers to them, and report
    // what they pay and the continue they earn.
    void ListenToTheScreens();
    // The loaded level's release lesson drives the gameplay hint.
    void ListenToTheLesson(LevelLayout& level);
    // The loaded level's trash meter shows the stored fill.
    void ShowStoredTrashFill(LevelLayout& level);

    engine::Subscription levelLoaded;
    engine::Subscription levelExchanged;
    engine::Subscription passedFinishLine;
    engine::Subscription wrecked;
    engine::Subscription firstDrive;
    engine::Subscription continueEarned;
    engine::Subscription coinsPaid;
    engine::Subscription meterEmptied;
    engine::Subscription coinFlight;
    engine::Subscription lessonStopped;
    engine::Subscription lessonResumed;
    engine::Subscription backPressed;
    engine::Subscription coinsSpent;
    // One per coin still flying; a coin's goes with it.
    std::vector<engine::Subscription> coinArrivals;
};

} // namespace game
