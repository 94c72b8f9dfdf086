/*
 * Runs the game controller in a small simulated game and checks level start, finish, crash, coins,
 * the way back to the menu and the developer keys. A test sets up its world, calls Start, then
 * plays with finger and keys or calls the controller directly. Results come from public fields,
 * captured log lines, the saved record and the tween ids of screens still waiting to open. Obrik
 * is shared static state, so it is reset around each world.
 */
#include "game/control/GameController.h"
#include "engine/tween/TweenManager.h"
#include "game/boat/Boat.h"
#include "game/campaign/LevelController.h"
#include "game/level/LevelLayout.h"
#include "game/services/Obrik.h"
#include "game/services/ObrikStandIn.h"
#include "game/services/PersistentData.h"
#include "game/ui/UIDirector.h"
#include "game/ui/screens/AndroidRate.h"
#include "game/ui/screens/MainMenu.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using game::GameController;
using testsupport::FixtureLevel;
using testsupport::GameFixture;

namespace {

// The switches and the level list are filled in before Start, so a test that needs more, such as
// the screens, must ask for it between the constructor and Start.
struct ControllerWorld : GameFixture {
    explicit ControllerWorld(int continueCount = 1) {
        game::Obrik::Reset();
        game::Obrik::gameConfig().continue_count = continueCount;
        withGameController = true;
        withBoatInput = true;
        mainLevels.levels = {FixtureLevel::Winding().MakeTemplate(),
                             FixtureLevel::Straight(30).MakeTemplate()};
    }
    ~ControllerWorld() override { game::Obrik::Reset(); }
    GameController& Controller() { return *gameController; }
    // False both before the entry is scheduled and after it has run, so the timing tests look for
    // true first and then for false.
    bool Scheduled(const char* id) { return tweens.IsTweeningId(id); }
    // Drives the boat with the finger until the finish line has been passed.
    void DriveToFinish() {
        Hold();
        // At most 7200 frames, two minutes of play. A timeout leaves this helper but not the
        // calling test, and the finger stays down.
        ASSERT_TRUE(RunUntil([&] { return boat->finished; }, 60 * 120));
        Lift();
    }
};

} // namespace

TEST(GameController, ContinueAllowanceIsTheRemoteCountClampedToOneToThree) {
    // Counts of 0 and -4 are raised to 1 and 7 is cut to 3; those from 1 to 3 pass unchanged.
    const std::pair<int, int> cases[] = {{0, 1}, {-4, 1}, {1, 1}, {2, 2}, {3, 3}, {7, 3}};
    for (const auto& [remote, expected] : cases) {
        SCOPED_TRACE(remote);
        testsupport::LogCapture log;
        ControllerWorld world(remote);
        world.Start();
        EXPECT_EQ(world.Controller().continuesAvailable, expected);
        EXPECT_EQ(world.Controller().ContinuesUsedThisLevel(), 0);
        world.Hold();
        world.Frames(2);
        EXPECT_EQ(log.Count("<color=green>[ObrikTracker] </color>Level 1 started."), 1);
    }
}

TEST(GameController, LevelStartIsNotTrackedAgainAfterAContinue) {
    testsupport::LogCapture log;
    ControllerWorld world(3);
    world.Start();
    // With three allowed and two left, one continue counts as used, and that keeps the start from
    // being tracked a second time.
    world.Controller().continuesAvailable = 2; // the game-over screen offered one
    world.Hold();
    world.Frames(2);
    EXPECT_EQ(log.Count("Level 1 started."), 0);
}

TEST(GameController, FinishTracksAdvancesFillsTheBinHandsOverTheBoatAndSaves) {
    testsupport::LogCapture log;
    ControllerWorld world;
    world.Start();
    world.DriveToFinish();
    EXPECT_EQ(log.Count("<color=green>[ObrikTracker] </color>Level 1 completed with score 0."), 1);
    EXPECT_FLOAT_EQ(world.Controller().data.trashFill, 0.25f);
    EXPECT_EQ(world.levelController->data.levelIndex, 1) << "the level index advances at the finish line";
    EXPECT_TRUE(world.boat->accelerating) << "the boat drives itself after the finish line";
    const auto stored = game::PersistentData::LoadJsonData<GameController::Data>(GameController::DATA_KEY);
    EXPECT_FLOAT_EQ(stored.trashFill, 0.25f);
    EXPECT_TRUE(world.Scheduled(GameController::GAME_WIN_ENTRY_ID));
}

TEST(GameController, TheFinishThatFillsTheBinWaitsLongerForTheWinScreen) {
    // One finish adds a quarter: 0.75 becomes 1 and fills the bin, while 0 and 0.5 end at 0.25 and
    // 0.75.
    for (const float fillBefore : {0.0f, 0.5f, 0.75f}) {
        SCOPED_TRACE(fillBefore);
        ControllerWorld world;
        world.Start();
        world.Controller().data.trashFill = fillBefore;
        world.Controller().OnFinishReached();
        const float delay = fillBefore == 0.75f ? 4.25f : 3.5f;
        // Real time: the game's time scale does not delay the win screen.
        world.engine.GetClock().SetTimeScale(0.0f);
        // For 3.5 seconds that is 210 - 2 = 208 frames with the entry still waiting, then 212 with
        // it gone; for 4.25 seconds it is 253 and 257.
        world.Frames(static_cast<int>(delay * 60.0f) - 2);
        EXPECT_TRUE(world.Scheduled(GameController::GAME_WIN_ENTRY_ID));
        world.Frames(4);
        EXPECT_FALSE(world.Scheduled(GameController::GAME_WIN_ENTRY_ID));
    }
}

TEST(GameController, ACrashSchedulesTheGameOverScreenOneRealSecondLater) {
    ControllerWorld world;
    world.Start();
    // With game time stopped, the entry can run out between frames 58 and 62 only if its delay
    // follows real time.
    world.engine.GetClock().SetTimeScale(0.0f);
    world.boat->OnBoatCrashed(nullptr);
    world.Frames(58);
    EXPECT_TRUE(world.Scheduled(GameController::GAME_OVER_ENTRY_ID));
    world.Frames(4);
    EXPECT_FALSE(world.Scheduled(GameController::GAME_OVER_ENTRY_ID));
}

TEST(GameController, CoinFlightSharesAddUpToTheAmount) {
    struct Case {
        int amount, maxVisible;
        std::vector<int> shares;
    };
    // The amount is divided by the number of coins shown and the last coin takes the rest: 25 over
    // 10 gives nine times 2 and then 7. An amount below the limit flies as single coins, and zero
    // on either side gives an empty list.
    const Case cases[] = {
        {25, 10, {2, 2, 2, 2, 2, 2, 2, 2, 2, 7}},
        {5, 100, {1, 1, 1, 1, 1}},
        {0, 10, {}},
        {3, 0, {}},
        {10, 3, {3, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(GameController::CoinFlightShares(c.amount, c.maxVisible), c.shares);
    }
}

TEST(GameController, CoinsAreAddedAndRemovedOnlyWhenAffordableAndStoredEachTime) {
    ControllerWorld world;
    world.Start();
    world.Controller().AddCoins(120, true);
    // One coin too many is refused as a whole, with no part of the balance taken; the exact
    // balance may be spent.
    world.Controller().RemoveCoins(121);
    EXPECT_EQ(world.Controller().data.coins, 120);
    world.Controller().RemoveCoins(120);
    EXPECT_EQ(world.Controller().data.coins, 0);
    EXPECT_EQ(game::PersistentData::LoadJsonData<GameController::Data>(GameController::DATA_KEY).coins, 0);
}

TEST(GameController, ReturningToTheMenuShowsTheInterstitialExceptAtTheRateUsLevel) {
    struct Case {
        int levelIndex;
        bool completed;
        const char* placement; // nullptr: no interstitial
    };
    const Case cases[] = {{1, true, "ad_interstitial_level_completed"},
                          {2, true, nullptr},
                          {2, false, nullptr},
                          {3, false, "ad_interstitial_level_failed"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelIndex);
        ControllerWorld world;
        world.Start();
        world.levelController->data.levelIndex = c.levelIndex;
        // Emptied so that the refresh shows; the remote count of 1 brings it back to 1.
        world.Controller().continuesAvailable = 0;
        testsupport::LogCapture log;
        world.Controller().LoadMainMenuAfterGame(c.completed);
        EXPECT_EQ(log.Count("showInterstitial"), c.placement ? 1 : 0) << log.Dump();
        if (c.placement) {
            EXPECT_EQ(log.Count(c.placement), 1);
        }
        EXPECT_EQ(world.Controller().continuesAvailable, 1) << "the allowance is refreshed";
    }
}

TEST(GameController, ReturningToTheMenuAsksForTheRateScreenOnlyFromTheRateUsLevel) {
    struct Case {
        int levelIndex;
        bool ratePrompt;
        bool asked;
        bool rateScreenDue;
    };
    // The request goes out from indexes 2, 3 and 5 but not from 1. At 3 the prompt is switched
    // off, so the request is logged and the menu appears instead of the rate screen.
    const Case cases[] = {
        {1, true, false, false}, {2, true, true, true}, {5, true, true, true}, {3, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelIndex);
        ControllerWorld world;
        game::ObrikStandInSettings settings;
        settings.ratePrompt = c.ratePrompt;
        // Installed after the constructor, whose reset would drop it, and before Start, so the
        // game starts with these settings.
        game::Obrik::Install(std::make_unique<game::ObrikStandIn>(settings));
        world.withScreens = true;
        world.Start();
        world.levelController->data.levelIndex = c.levelIndex;
        testsupport::LogCapture log;
        world.Controller().LoadMainMenuAfterGame(true);
        world.Frames(60);
        EXPECT_EQ(log.Count("[Obrik] showCustomRateAppPopup"), c.asked ? 1 : 0);
        auto* menu = world.director->GetPanel<game::MainMenu>();
        auto* rate = world.director->GetPanel<game::AndroidRate>();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(rate, nullptr);
        EXPECT_EQ(rate->IsVisible(), c.rateScreenDue);
        EXPECT_EQ(menu->IsVisible(), !c.rateScreenDue);
    }
}

TEST(GameController, DeveloperKeysFinishCrashAndJumpToTheFinishLine) {
    ControllerWorld world;
    world.Start();
    world.Key('w');
    world.Frames(1);
    const float finishLine = world.levelController->currentLevel->GetNormalizedFinishDistance();
    EXPECT_NEAR(world.boat->progressOnPath, finishLine - 0.01f, 1e-3f);
    world.Key('r');
    world.Frames(1);
    EXPECT_FALSE(world.boat->alive);
    // The finish key works on a boat that has already crashed.
    world.Key('e');
    world.Frames(1);
    EXPECT_TRUE(world.boat->finished);
}
