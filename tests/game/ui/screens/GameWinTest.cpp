// The win screen in the game scene of the fixture: the game controller, the finger binding, the camera rig
// (its UI camera takes the coin flights), the level transition and the screens, with fingers on the canvas.
#include "game/ui/screens/GameWin.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScreen.h"
#include "game/campaign/LevelController.h"
#include "game/control/GameController.h"
#include "game/level/Coin.h"
#include "game/level/PropTemplates.h"
#include "game/services/Obrik.h"
#include "game/services/ObrikGameConfig.h"
#include "game/services/ObrikStandIn.h"
#include "game/services/ObrikSystem.h"
#include "game/ui/BannerStrip.h"
#include "game/ui/UIBuilder.h"
#include "game/ui/UIDirector.h"
#include "game/ui/screens/GameWinLayout.h"
#include "game/ui/screens/HeaderCurrency.h"
#include "game/ui/screens/HeaderProgressBar.h"
#include "game/ui/screens/MainMenu.h"
#include "game/view/LevelTransitionAnimator.h"
#include "tests/game/ui/screens/ScreensTestWorlds.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <numeric>
#include <string>
#include <vector>

using game::GameWin;

namespace {

// Stored before each level, so an expected balance is this plus the reward: 100 + 55 = 155 after a
// special reward at length 240.
constexpr int START_COINS = 100;
constexpr int LEVEL_INDEX = 4; // levels finished before the one won here

// Holds the ad open until the test closes it, and can close it as often as it likes.
struct HeldAd : game::ObrikAdPresenter {
    // Each request adds one callback, so the size tells how many ads were opened. Callbacks stay
    // in the list after being called, which lets a test answer the same ad twice.
    std::vector<std::function<void(bool)>> closes;
    void Present(game::ObrikAdKind, const std::string&, std::function<void(bool)> closed) override {
        closes.push_back(std::move(closed));
    }
};

// A game world that is ready to win one level. The constructor only prepares settings, stored data
// and the level; StartWorld builds from them, so a test makes its config changes between the two.
// FinishAndWaitForTheScreen then sets `shownAt`, which UntilAfterShow counts from.
struct WinWorld : testsupport::GameFixture {
    testsupport::LogCapture log;

    // `trashFill`: the stored meter before the level; the finish adds 0.25.
    explicit WinWorld(float riverLength, float trashFill = 0.0f, bool adsAvailable = true,
                      bool earned = true) {
        game::Obrik::Reset();
        game::ObrikStandInSettings settings;
        settings.adsAvailable = adsAvailable;
        settings.rewardEarned = earned;
        game::Obrik::Install(std::make_unique<game::ObrikStandIn>(settings));
        // Delivers the ad answers on the main loop, as the game's own frame does.
        engine.AddSystem(std::make_unique<game::ObrikSystem>());
        withGameController = true;
        withBoatInput = true;
        withScreens = true;
        withCameraRig = true;
        withLevelTransition = true;
        trashPrefabs.clear();
        // Written before the build so that the controllers start from this progress. Index 4 means
        // the level being won is shown as number 5.
        prefs.SetString("LEVEL_DATA", "{\"levelIndex\":" + std::to_string(LEVEL_INDEX) + "}");
        prefs.SetString(game::GameController::DATA_KEY,
                        nlohmann::json{{"coins", START_COINS}, {"trashFill", trashFill}}.dump());
        mainLevels.levels = {testsupport::FixtureLevel::Straight(riverLength).MakeTemplate()};
    }
    ~WinWorld() override { game::Obrik::Reset(); }

    // Belongs to the service that the constructor installed, so it can be changed as soon as the
    // world exists. Tests do so before StartWorld, so that the values are in place when the game
    // is built.
    game::ObrikGameConfig& Config() { return game::Obrik::gameConfig(); }

    void StartWorld() {
        Build();
        // Set after Build, because the template is stored on the game controller. The coin gets a
        // child and a start speed so that the flights can run without the game's own prefab.
        gameController->prefabCoin = engine::Template("Coin", [](engine::SceneObject& root) {
            root.CreateChild("Visual");
            root.AddComponent<game::Coin>().flySpeed = game::PropTemplates::COIN_START_SPEED;
        });
        Frames(2);
    }

    // The finish line, then frames until the win screen has been entered; `shownAt` is the time it was.
    void FinishAndWaitForTheScreen() {
        // Reports the finish directly, so the boat need not travel the river and the river length
        // matters only for the reward. The wait is capped at 360 frames, which is 6 seconds.
        gameController->OnFinishReached();
        ASSERT_TRUE(RunUntil([this] { return Win().IsVisible(); }, 60 * 6));
        shownAt = Seconds();
    }
    // Frames of 1/60 s for `seconds`, rounded to whole frames.
    void Wait(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // Until `seconds` after the screen was entered.
    void UntilAfterShow(float seconds) {
        // The small allowance keeps rounding in the summed frame times from costing one more frame
        // when the clock lands just below the target.
        RunUntil([&] { return Seconds() >= shownAt + seconds - 1e-4f; });
    }

    GameWin& Win() { return *director->GetPanel<GameWin>(); }
    game::HeaderCurrency& CoinHeader() { return *director->GetHeader<game::HeaderCurrency>(); }
    // Parses the stored text on each call, so it proves that the amount was saved and not just
    // held in memory. If nothing is stored, the fallback has no such key and the conversion from
    // null throws.
    int StoredCoins() {
        return nlohmann::json::parse(prefs.GetString(game::GameController::DATA_KEY, "{}"))["coins"];
    }
    float StoredTrashFill() {
        return nlohmann::json::parse(prefs.GetString(game::GameController::DATA_KEY, "{}"))["trashFill"];
    }
    bool MultiplierState() const { return stateOf(true); }
    bool DefaultState() const { return stateOf(false); }
    std::vector<game::Coin*> Coins() { return engine.FindAll<game::Coin>(); }
    bool Transitioning() { return transition->IsTransitioning(); }

    // A tap on the middle of `rect` in screen pixels: down in one frame, up in the next.
    void Tap(const engine::UIRect& rect) {
        // The point is read once and used for both events, so the release hits the same pixel even
        // if the button moves or scales in between.
        const glm::vec2 at = rect.ScreenRect().Center();
        touch.Press(0, at);
        Frames(1);
        touch.Release(0, at);
        Frames(1);
    }
    const engine::UIRect& NoThanks() {
        return *Win().buttonNoThanks->Object().GetComponent<engine::UIRect>();
    }

    float shownAt = 0.0f;

private:
    // Demands that one group is active and the other is not. With both or neither active,
    // MultiplierState and DefaultState both return false, so a half-finished switch fails
    // whichever state a test expects.
    bool stateOf(bool multiplier) const {
        GameWin* win = director->GetPanel<GameWin>();
        const engine::GroupFader* group = multiplier ? win->stateMultiplier : win->stateDefault;
        const engine::GroupFader* other = multiplier ? win->stateDefault : win->stateMultiplier;
        return group->Object().ActiveSelf() && !other->Object().ActiveSelf();
    }
};

} // namespace

// Other tests here compare labels and log lines with literal text, so a changed format shows up
// here by name first.
TEST(GameWin, QuotedTextsAreThere) {
    EXPECT_STREQ(GameWin::LEVEL_FORMAT, "LEVEL {0}");
    EXPECT_STREQ(GameWin::REWARD_FORMAT, "{0}");
    EXPECT_STREQ(GameWin::REWARD_INFO, "REWARD");
    EXPECT_STREQ(GameWin::TOTAL_REWARD_INFO, "TOTAL REWARD");
    EXPECT_STREQ(GameWin::MULTIPLIER_LOG_FORMAT, "Button multiplier, {0}, {1}");
    EXPECT_STREQ(GameWin::NEXT_LOG_FORMAT, "Button next, {0}, {1}");
}

TEST(GameWin, TheRewardGrowsWithTheRiversLengthWithinTheRemoteRangesAndIsPaidAtOnce) {
    struct Case {
        const char* name;
        float length;
        float trashFill; // stored before the level
        std::function<void(game::ObrikGameConfig&)> config;
        int reward;
    };
    // Leaves the config as installed; the expected rewards then follow from a basic range of 15 to
    // 30 and a special range of 50 to 60.
    const auto defaults = [](game::ObrikGameConfig&) {};
    // The amounts rise in a straight line between lengths 100 and 380 and stay flat outside.
    // Length 240 is halfway, (240 - 100) / 280 = 0.5, so the basic reward is 15 + 7.5 = 22.5,
    // rounded to 23, and the special one is 55. The finish adds 0.25 to the meter, so a stored 0.5
    // ends at 0.75 and stays basic, while 0.75 reaches 1 and is special.
    const Case cases[] = {
        {"short river, basic", 60, 0.0f, defaults, 15},
        {"length 100, basic", 100, 0.25f, defaults, 15},
        {"length 240, basic", 240, 0.5f, defaults, 23},
        {"length 380, basic", 380, 0.0f, defaults, 30},
        {"long river, basic", 420, 0.0f, defaults, 30},
        {"short river, special", 60, 0.75f, defaults, 50},
        {"length 240, special", 240, 0.75f, defaults, 55},
        {"long river, special", 420, 0.75f, defaults, 60},
        {"swapped basic range", 240, 0.0f,
         [](game::ObrikGameConfig& c) {
             // Halfway between 20 and 40 is 30 in either order, so this case checks that a
             // reversed range still gives a sensible middle.
             c.reward_gamewinbasic_min = 40;
             c.reward_gamewinbasic_max = 20;
         },
         30},
        {"swapped special range", 380, 0.75f,
         [](game::ObrikGameConfig& c) {
             // At the long end the order does matter: the longest river must pay the larger bound,
             // 90, although it was given as the minimum.
             c.reward_gamewinspecial_min = 90;
             c.reward_gamewinspecial_max = 70;
         },
         90},
        {"below the floor", 100, 0.0f,
         [](game::ObrikGameConfig& c) {
             // Both bounds lie under the smallest reward allowed, so the result is lifted to 5
             // instead of being tiny or negative.
             c.reward_gamewinbasic_min = 2;
             c.reward_gamewinbasic_max = -10;
         },
         5},
        {"above the ceiling", 420, 0.0f,
         [](game::ObrikGameConfig& c) {
             // Length 420 takes the top of the range, 200000, which is cut to the ceiling of
             // 100000.
             c.reward_gamewinbasic_min = 0;
             c.reward_gamewinbasic_max = 200000;
         },
         100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case resets the stored coins and level, so no reward carries over
        // into the next expectation.
        WinWorld world(c.length, c.trashFill, /*adsAvailable=*/false);
        c.config(world.Config());
        world.StartWorld();
        world.FinishAndWaitForTheScreen();
        GameWin& win = world.Win();
        EXPECT_EQ(win.coinReward, c.reward);
        EXPECT_EQ(win.rewardLabel->text, std::to_string(c.reward));
        EXPECT_EQ(win.multipliedRewardLabel->text, std::to_string(c.reward * win.multiplier));
        EXPECT_EQ(win.rewardInfoLabel->text, "REWARD");
        EXPECT_EQ(win.levelLabel->text, "LEVEL " + std::to_string(LEVEL_INDEX + 1))
            << "the number of the level just won";
        EXPECT_EQ(world.StoredCoins(), START_COINS + c.reward) << "paid and stored before any button";
        // The live data must agree with the stored data; the header alone still shows the old
        // balance, because it counts up as coins land.
        EXPECT_EQ(world.gameController->data.coins, START_COINS + c.reward);
        EXPECT_EQ(world.CoinHeader().lastAmount, START_COINS) << "the header waits for the coin flight";
    }
}

TEST(GameWin, ARiverLengthThatIsNotANumberPaysTheShortRiversReward) {
    // A NaN fails every ordered comparison, so it can slip through a plain clamp. Infinity is
    // treated as unusable too and pays 15, not the 30 of a very long river.
    EXPECT_EQ(GameWin::RewardForLength(std::nanf(""), {15, 30}), 15);
    EXPECT_EQ(GameWin::RewardForLength(INFINITY, {15, 30}), 15);
    EXPECT_EQ(GameWin::RewardForLength(-50.0f, {15, 30}), 15);
}

TEST(GameWin, OnlyAFullMeterPaysTheSpecialRewardAndOffersTheMultiplier) {
    struct Case {
        float trashFill;
        bool adsAvailable;
        bool multiplier;
        float storedFillAfter;
    };
    const Case cases[] = {
        {0.5f, true, false, 0.75f},  // not full: basic, default state, meter kept
        {0.75f, true, true, 0.0f},   // full with an ad: special and the offer, meter emptied
        {0.75f, false, false, 0.0f}, // full without an ad: special, default state, meter still emptied
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fill " << c.trashFill << ", ads " << c.adsAvailable);
        WinWorld world(240, c.trashFill, c.adsAvailable);
        world.StartWorld();
        world.FinishAndWaitForTheScreen();
        // An exact comparison works here because the value is copied from the same literal in the
        // table, and 0.75 has an exact float form.
        const bool full = c.trashFill == 0.75f;
        EXPECT_EQ(world.Win().coinReward, full ? 55 : 23);
        EXPECT_EQ(world.MultiplierState(), c.multiplier);
        EXPECT_EQ(world.DefaultState(), !c.multiplier);
        EXPECT_FLOAT_EQ(world.gameController->data.trashFill, c.storedFillAfter);
        EXPECT_FLOAT_EQ(world.StoredTrashFill(), c.storedFillAfter);
        // Counts the availability query, which must happen once per showing, even in the row where
        // the meter is not full and the answer cannot change the state.
        EXPECT_EQ(world.log.Count("[Obrik] isRewardedAvailable ad_rewarded_win_coin_multiply"), 1)
            << "asked whether the meter is full or not";
        EXPECT_EQ(world.log.Count(c.multiplier ? "Button multiplier, True, 0.35" : "Button next, True, 0.35"),
                  1);
        // The state's button pops in after 0.35 s.
        const engine::UIRect* button = c.multiplier ? world.Win().buttonMultiplier : world.Win().buttonNext;
        // The two samples stand on either side of the pop: at 0.3 s the delay has not run out and
        // the scale is still 0, and by 0.9 s the animation has ended at 1.
        world.UntilAfterShow(0.3f);
        EXPECT_FLOAT_EQ(button->GetTransform().LocalScale().x, 0.0f);
        world.UntilAfterShow(0.9f);
        EXPECT_FLOAT_EQ(button->GetTransform().LocalScale().x, 1.0f);
    }
}

// Follows the multiplied path to its end: 55 is paid on entry, the ad raises the total to 55 * 5 =
// 275, and only the missing 220 is added to the store. The coins fly straight after the ad, which
// is why the next button has nothing left to wait for.
TEST(GameWin, AMultipliedRewardPaysTheRestFliesAllOfItAndNextLeavesAtOnce) {
    WinWorld world(240, 0.75f);
    world.StartWorld();
    world.FinishAndWaitForTheScreen();
    ASSERT_TRUE(world.MultiplierState());
    ASSERT_EQ(world.Win().coinReward, 55);
    // By one second the button has popped in; before that its scale can be 0 and the tap would
    // have no area to hit.
    world.UntilAfterShow(1.0f);

    world.Tap(*world.Win().buttonMultiplier);
    world.Frames(1); // the ad's answer comes on a later frame
    GameWin& win = world.Win();
    EXPECT_EQ(world.log.Count("[Obrik] showRewarded ad_rewarded_win_coin_multiply"), 1);
    EXPECT_EQ(win.coinReward, 275);
    EXPECT_EQ(win.rewardLabel->text, "275");
    EXPECT_EQ(win.rewardInfoLabel->text, "TOTAL REWARD");
    EXPECT_EQ(world.StoredCoins(), START_COINS + 275) << "220 more than the 55 already paid";
    EXPECT_TRUE(win.coinsCollected);
    EXPECT_TRUE(world.DefaultState()) << "the next button pops in";
    EXPECT_EQ(world.log.Count("Button next, True, 0"), 1);

    // One flight: 100 coins launched over 0.75 s, worth 275 together.
    world.Wait(0.8f);
    const std::vector<game::Coin*> coins = world.Coins();
    // Sampled 0.05 s after the last launch. An exact count of 100 also requires that no coin has
    // arrived yet, so longer launches or faster flights would change it.
    ASSERT_EQ(coins.size(), 100u);
    // 275 does not divide evenly among 100 coins, so single coins differ in worth and only the sum
    // can be checked.
    EXPECT_EQ(std::accumulate(coins.begin(), coins.end(), 0,
                              [](int sum, const game::Coin* coin) { return sum + coin->rewardAmount; }),
              275);
    ASSERT_TRUE(world.RunUntil([&] { return world.Coins().empty(); }, 60 * 10)) << "every coin arrives";
    // The header grows by what the coins carry, so reaching 375 shows that no part of the reward
    // was lost in the split.
    EXPECT_EQ(world.CoinHeader().lastAmount, START_COINS + 275);
    EXPECT_EQ(world.CoinHeader().coinLabel->text, std::to_string(START_COINS + 275));

    world.Tap(*win.buttonNext);
    EXPECT_TRUE(world.Transitioning()) << "the reward has flown already: the transition starts at once";
    world.Frames(5);
    EXPECT_TRUE(world.Coins().empty()) << "no second flight";
    ASSERT_TRUE(world.RunUntil([&] { return !world.Transitioning(); }));
    EXPECT_TRUE(world.director->GetPanel<game::MainMenu>()->IsVisible());
    // Checked again after the transition, to show that leaving the screen does not pay the reward
    // a second time.
    EXPECT_EQ(world.StoredCoins(), START_COINS + 275);
}

TEST(GameWin, NextFliesTheRewardToTheHeaderAndThenStartsTheTransition) {
    WinWorld world(240);
    world.StartWorld();
    world.FinishAndWaitForTheScreen();
    world.UntilAfterShow(1.0f);
    ASSERT_TRUE(world.DefaultState());

    world.Tap(*world.Win().buttonNext);
    // Taken after the tap's release frame, so the press itself may lie a frame or so earlier; the
    // tolerance of 2.5 frames below covers this.
    const float pressedAt = world.Seconds();
    EXPECT_FALSE(world.Win().canvasGroup->interactable);
    world.Wait(0.55f);
    const std::vector<game::Coin*> coins = world.Coins();
    // At 0.55 s the whole reward is in the air: 23 coins worth 1 each, since a reward below the
    // 100 coins seen in the multiplied flight needs no sharing out.
    EXPECT_EQ(coins.size(), 23u);
    for (const game::Coin* coin : coins)
        EXPECT_EQ(coin->rewardAmount, 1);
    EXPECT_FALSE(world.Transitioning());
    ASSERT_TRUE(world.RunUntil([&] { return world.Transitioning(); }));
    EXPECT_NEAR(world.Seconds() - pressedAt, GameWin::TRANSITION_DELAY, 2.5f / 60.0f);
    ASSERT_TRUE(world.RunUntil([&] { return !world.Transitioning(); }));
    EXPECT_EQ(world.StoredCoins(), START_COINS + 23);
    // The level counts as finished once the transition is over, so the index moves from 4 to 5.
    EXPECT_EQ(world.levelController->data.levelIndex, LEVEL_INDEX + 1);
}

TEST(GameWin, NoThanksCannotBePressedBeforeItsDelayAndTheFade) {
    // Two delays show that the wait follows the remote value and is not fixed.
    for (const float delay : {3.0f, 1.0f}) {
        SCOPED_TRACE(delay);
        WinWorld world(240, 0.75f);
        world.Config().no_thanks_delay = delay;
        world.StartWorld();
        world.FinishAndWaitForTheScreen();
        ASSERT_TRUE(world.MultiplierState());
        EXPECT_FLOAT_EQ(world.Win().buttonNoThanks->alpha, 0.0f);

        // The button needs its delay plus a fade of 0.5 s. With a delay of 3 this tap starts at
        // 3.4 s, and its two frames end at about 3.43 s, still before 3.5 s.
        world.UntilAfterShow(delay + 0.5f - 0.1f);
        world.Tap(world.NoThanks());
        EXPECT_TRUE(world.MultiplierState()) << "still fading in";
        EXPECT_FALSE(world.Win().buttonNoThanks->interactable);

        // Just past the end of the fade, at 3.55 s for a delay of 3, the same tap must work.
        world.UntilAfterShow(delay + 0.5f + 0.05f);
        EXPECT_TRUE(world.Win().buttonNoThanks->interactable);
        EXPECT_FLOAT_EQ(world.Win().buttonNoThanks->alpha, 1.0f);
        world.Tap(world.NoThanks());
        EXPECT_TRUE(world.DefaultState());
        EXPECT_EQ(world.Win().coinReward, 55) << "declining keeps the special reward";
        EXPECT_EQ(world.StoredCoins(), START_COINS + 55);
        EXPECT_EQ(world.log.Count("[Obrik] showRewarded"), 0);
    }
}

TEST(GameWin, AfterNextThePanelIgnoresTouchesUntilItIsShownAgain) {
    WinWorld world(240);
    world.StartWorld();
    world.FinishAndWaitForTheScreen();
    world.UntilAfterShow(1.0f);
    world.Tap(*world.Win().buttonNext);
    world.Frames(1);
    // Pressed while the coins are flying and the transition is still pending; if the panel
    // accepted it, a second flight would show up in the coin count below.
    world.Tap(*world.Win().buttonNext);
    world.Wait(0.6f);
    EXPECT_EQ(world.Coins().size(), 23u) << "one flight only";
    int transitionsStarted = 0;
    bool was = false;
    world.RunUntil([&] {
        const bool now = world.Transitioning();
        // Counts changes from idle to running, not frames in transition, so a long transition
        // counts as one and a repeated start is noticed.
        if (now && !was) ++transitionsStarted;
        was = now;
        return world.director->GetPanel<game::MainMenu>()->IsVisible() && !now;
    });
    EXPECT_EQ(transitionsStarted, 1);
    EXPECT_EQ(world.StoredCoins(), START_COINS + 23);

    // The lock set by the next button must not outlive the showing, or the screen after the
    // following level could not be left.
    world.director->EnterPanel<GameWin>(true);
    EXPECT_TRUE(world.Win().canvasGroup->interactable) << "a new showing takes touches again";
}

// Covers two ways in which a late callback could pay wrongly: the same ad answering twice, and an
// ad answering after the panel has been entered again. In both the presenter holds the callback,
// so the test picks the moment of the answer.
TEST(GameWin, AnAdAnswerCountsOnceAndOnlyForTheShowingThatAskedForIt) {
    struct Case {
        const char* name;
        bool showAgainBeforeTheAnswer;
    };
    for (const Case c : {Case{"answered twice", false}, Case{"answered after a new showing", true}}) {
        SCOPED_TRACE(c.name);
        WinWorld world(240, 0.75f);
        // Declared after the world and so destroyed before it, which is why the presenter is taken
        // out again at the end of each round.
        HeldAd ad;
        game::Obrik::StandIn().SetPresenter(&ad);
        world.StartWorld();
        world.FinishAndWaitForTheScreen();
        world.UntilAfterShow(1.0f);
        ASSERT_TRUE(world.MultiplierState());

        // A second press while the ad is open asks for no second ad.
        world.Tap(*world.Win().buttonMultiplier);
        world.Tap(*world.Win().buttonMultiplier);
        ASSERT_EQ(ad.closes.size(), 1u);
        const int paidBefore = world.StoredCoins();
        if (c.showAgainBeforeTheAnswer) world.director->EnterPanel<GameWin>(false);
        // Read after the panel is entered again, because a new showing may pay its own reward;
        // only a change after this point would come from the old ad.
        const int paidAtShow = world.StoredCoins();
        ad.closes.front()(true);
        ad.closes.front()(true);
        // Answers reach the game through the main loop, so some frames must pass before the
        // balance says anything.
        world.Frames(3);
        if (c.showAgainBeforeTheAnswer) {
            EXPECT_EQ(world.StoredCoins(), paidAtShow) << "the old showing's ad pays nothing";
            // "TOTAL REWARD" here would mean that the old answer had multiplied the new showing's
            // reward.
            EXPECT_EQ(world.Win().rewardInfoLabel->text, "REWARD");
        } else {
            EXPECT_EQ(world.StoredCoins(), paidBefore + 220) << "multiplied once";
            EXPECT_EQ(world.Win().coinReward, 275);
        }
        game::Obrik::StandIn().SetPresenter(nullptr);
    }
}

TEST(GameWin, AnAdClosedWithoutTheRewardLeadsToTheNextButton) {
    WinWorld world(240, 0.75f, /*adsAvailable=*/true, /*earned=*/false);
    world.StartWorld();
    world.FinishAndWaitForTheScreen();
    world.UntilAfterShow(1.0f);
    world.Tap(*world.Win().buttonMultiplier);
    world.Frames(1);
    EXPECT_TRUE(world.DefaultState());
    // The reward has not flown yet, so it is still left for the next button to send; what was paid
    // on entry stays at 55.
    EXPECT_FALSE(world.Win().coinsCollected);
    EXPECT_EQ(world.Win().coinReward, 55);
    EXPECT_EQ(world.StoredCoins(), START_COINS + 55);
}

TEST(GameWin, TheGameControllerEntersTheScreenAfterItsFinishDelay) {
    for (const float fill : {0.0f, 0.75f}) {
        SCOPED_TRACE(fill);
        WinWorld world(240, fill);
        world.StartWorld();
        const float finishAt = world.Seconds();
        world.FinishAndWaitForTheScreen();
        // The expected delay depends on whether this finish fills the meter: 0.75 + 0.25 does, 0 +
        // 0.25 does not.
        const float expected = fill == 0.75f ? game::GameController::GAME_WIN_DELAY_FULL_BIN
                                             : game::GameController::GAME_WIN_DELAY;
        // The clock moves in whole frames, so the screen can appear up to about one frame late;
        // 1.5 frames allow for that and for rounding.
        EXPECT_NEAR(world.shownAt - finishAt, expected, 1.5f / 60.0f);
        EXPECT_TRUE(world.CoinHeader().IsVisible()) << "the coin header at the right";
        EXPECT_FALSE(world.director->GetHeader<game::HeaderProgressBar>()->IsVisible());
        // The top block slides in from above and the panel does not fade.
        EXPECT_EQ(world.Win().canvasGroup->alpha, 1.0f);
        world.UntilAfterShow(1.2f);
        EXPECT_NEAR(world.Win().topBlock->anchoredPosition.y, world.Win().topBlockShownY, 0.5f);
        for (const engine::SceneObject* palm : world.Win().palms)
            EXPECT_NEAR(palm->transform.LocalScale().x, 1.0f, 1e-3f) << palm->name;
    }
}

namespace {

// Has internal linkage through the unnamed namespace, so a helper of the same name and signature
// in another test source does not clash at link time.
bool Inside(const engine::Bounds2& inner, const engine::Bounds2& outer) {
    constexpr float EPS = 0.01f;
    return inner.min.x >= outer.min.x - EPS && inner.min.y >= outer.min.y - EPS &&
           inner.max.x <= outer.max.x + EPS && inner.max.y <= outer.max.y + EPS;
}

} // namespace

TEST(GameWin, LayoutFitsPortraitPhonesInBothStates) {
    testsupport::LogCapture log;
    for (const screenstest::Phone& phone : screenstest::PHONES) {
        for (const bool multiplier : {false, true}) {
            SCOPED_TRACE(testing::Message() << phone.name << (multiplier ? ", multiplier" : ", default"));
            screenstest::ScreensScene s(3);
            s.router.Screen().SetSize(phone.pixels);
            s.router.Screen().SetSafeAreaInsets(phone.insets);
            s.Start();
            GameWin& win = *s.views.gameWin;
            s.director.EnterPanel<GameWin>(false);
            // Sets the state directly, without a win or an ad, so both layouts can be measured on
            // each phone.
            win.SetState(multiplier, false, 0.0f);
            win.SetReward(100000); // the widest amount the remote ranges allow
            s.Frames(1);

            const float scale = s.canvas.ScaleFactor();
            const engine::SafeAreaInsets insets = s.router.Screen().Insets();
            const engine::Bounds2 safe{
                {insets.left / scale, insets.bottom / scale},
                {s.canvas.Size().x - insets.right / scale, s.canvas.Size().y - insets.top / scale}};
            engine::Bounds2 pressable = safe;
            // Only the bottom edge moves up, as y grows upwards here; buttons must fit this
            // smaller area, while the other blocks may use the whole safe area.
            pressable.min.y += game::BannerStrip::HEIGHT;

            std::vector<engine::Button*> buttons;
            win.Object().GetComponentsInChildren(buttons);
            // The multiplier state has its own button and the decline button, the default state
            // only the next button. The count also confirms that buttons of the hidden state are
            // left out, so they cannot cause false overlaps.
            ASSERT_EQ(buttons.size(), multiplier ? 2u : 1u);
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                const engine::UIRect& rect = *buttons[i]->Object().GetComponent<engine::UIRect>();
                SCOPED_TRACE(buttons[i]->Object().name);
                EXPECT_TRUE(Inside(rect.CanvasBounds(), pressable))
                    << "inside the safe area, above the banner";
                EXPECT_GE(rect.Size().y, game::UIBuilder::MIN_TOUCH_TARGET);
                EXPECT_FALSE(rect.CanvasBounds().Overlaps(win.reward->CanvasBounds()));
                for (std::size_t j = i + 1; j < buttons.size(); ++j)
                    EXPECT_FALSE(rect.CanvasBounds().Overlaps(
                        buttons[j]->Object().GetComponent<engine::UIRect>()->CanvasBounds()));
            }
            EXPECT_TRUE(Inside(win.topBlock->CanvasBounds(), safe));
            EXPECT_TRUE(Inside(win.reward->CanvasBounds(), safe));
            EXPECT_FALSE(win.topBlock->CanvasBounds().Overlaps(win.reward->CanvasBounds()));
            // The coin header is shown together with this panel, so the two must not cover each
            // other even though each fits the safe area alone.
            EXPECT_FALSE(win.topBlock->CanvasBounds().Overlaps(s.Coins().coinBox->CanvasBounds()))
                << "clear of the coin header";

            std::vector<engine::Text*> texts;
            win.Object().GetComponentsInChildren(texts);
            for (engine::Text* text : texts) {
                SCOPED_TRACE(text->text);
                const glm::vec2 box = text->Object().GetComponent<engine::UIRect>()->Size();
                // With the reward at 100000, the longest number is what gets measured; a box that
                // fits only 55 or 275 would fail here.
                const glm::vec2 used = text->Measure(s.router.GetFontMetrics(), text->ResolvedSize(), box.x);
                EXPECT_LE(used.x, box.x + 0.01f);
                EXPECT_LE(used.y, box.y + 0.01f);
                EXPECT_GE(text->ResolvedSize() * scale, 28.0f) << "screen pixels";
                EXPECT_GT(text->outlineWidth, 0.0f);
            }
        }
    }
}
