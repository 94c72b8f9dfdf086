/*
 * Crashes the boat, waits for the game-over panel and follows each way out of its two states, the
 * offer to continue and the final over state. Outcomes are read from the boat, the continue
 * allowance, the visible screens and the captured log, where the ad calls and level tracking leave
 * their lines. The ad service is installed globally, so a test swaps it before the moment the
 * panel asks it something. Buttons pop or fade in, and a tap sent too early finds nothing to
 * press, which is why waits precede the taps. Two tests use the bare screens scene, without
 * crashes, to check layout and the countdown.
 */
#include "game/ui/screens/GameOver.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScreen.h"
#include "game/services/ObrikStandIn.h"
#include "game/services/ObrikSystem.h"
#include "game/ui/BannerStrip.h"
#include "game/ui/UIBuilder.h"
#include "game/ui/UIImageTimer.h"
#include "game/ui/screens/AdFetchSpinner.h"
#include "game/ui/screens/GameOverLayout.h"
#include "game/view/LevelTransitionAnimator.h"
#include "tests/game/ui/screens/ScreensTestWorlds.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using game::GameOver;
using testsupport::LogCapture;

namespace {

// Searched for in the captured log exactly as written, colour tag included, so a change to the
// tracker's wording has to be repeated here or the counts drop to zero.
constexpr const char* FAILED_LEVEL2 = "<color=green>[ObrikTracker] </color>Level 2 failed with score 0.";
constexpr const char* STARTED_LEVEL2 = "<color=green>[ObrikTracker] </color>Level 2 started.";

// The game scene with the screens, the level transition and the services' frame step (ad answers arrive on
// the frame after they are asked for), at stored level index 1: level 2 for the tracker.
struct GameOverWorld : screenstest::ScreensWorld {
    // The transition flag is set here so that it is in place before a test calls StartWorld.
    // UseAds reads the member continueCount, which the initialiser list has already filled from
    // the parameter of the same name.
    explicit GameOverWorld(int continueCount = 1, float riverLength = 30.0f)
        : ScreensWorld(1, riverLength), continueCount(continueCount) {
        withLevelTransition = true;
        engine.AddSystem(std::make_unique<game::ObrikSystem>());
        UseAds(true);
    }

    // Kept because UseAds writes it into the game config after every install: swapping the ads in
    // mid-test leaves the configured allowance as it was.
    int continueCount;

    // A fresh stand-in whose rewarded ads are ready or not and pay out or not; the remote values stay.
    void UseAds(bool available, bool earned = true) {
        game::ObrikStandInSettings settings;
        settings.adsAvailable = available;
        settings.rewardEarned = earned;
        game::Obrik::Install(std::make_unique<game::ObrikStandIn>(settings));
        game::Obrik::gameConfig().continue_count = continueCount;
    }

    GameOver& Over() { return *director->GetPanel<GameOver>(); }
    // Needs both the panel and its state object, so while the panel is hidden this and InOverState
    // are both false, and a test cannot take a leftover state for a shown one.
    bool InContinueState() { return Over().IsVisible() && Over().stateContinue->Object().ActiveSelf(); }
    bool InOverState() { return Over().IsVisible() && Over().stateOver->Object().ActiveSelf(); }

    // The developer key's crash with the boat at `progress`; the panel is entered a second later.
    void CrashAt(float progress) {
        // Set before the key goes in, so the crash happens at this progress; the panel later
        // weighs it when it decides whether to offer a continue.
        boat->progressOnPath = progress;
        Key('r');
        Frames(1);
        // An ASSERT leaves only the function it stands in, which must return void. After a failure
        // here the calling test still runs on, so its later failures may just follow from this
        // one.
        ASSERT_FALSE(boat->alive);
    }
    void WaitForPanel() {
        // 90 frames are 1.5 s at 60 a second: the one-second wait after the crash and half a
        // second to spare.
        ASSERT_TRUE(RunUntil([&] { return Over().IsVisible(); }, 90));
        // The UI pass lays the panel out before a finger lands on it.
        Frames(1);
    }
    // Taps the centre of a button of the panel, as a finger on the screen.
    void TapOn(const engine::Component& part) {
        // The panel's members are holders or faders around a button, not the button itself, so it
        // is looked up among the children.
        engine::Button* button = part.Object().GetComponentInChildren<engine::Button>(true);
        ASSERT_NE(button, nullptr);
        const glm::vec2 screen = screenstest::ScreenCenter(button->Object());
        Tap({screen.x, 1920.0f - screen.y});
    }
    bool Transitioning() { return transition->IsTransitioning(); }
};

} // namespace

TEST(GameOver, QuotedPlacementsAndShortTexts) {
    EXPECT_STREQ(game::AdFetchSpinner().adId.c_str(), "ad_rewarded_maps_1");
    EXPECT_STREQ(game::GameOverLayout::NO_THANKS_TEXT, "NO THANKS");
    EXPECT_STREQ(game::GameOverLayout::RESTART_TEXT, "RESTART");
}

TEST(GameOver, ContinueIsOfferedOnlyWithContinuesLeftProgressBeyondTheMinimumAndAnAdReady) {
    struct Case {
        int continuesLeft;
        float progress;
        bool adReady;
        bool offered;
        const char* asked; // the placement of the availability check, or null when it is not asked
    };
    // The limits show in neighbouring rows: progress 0.25 is refused and 0.26 accepted, so the
    // minimum itself is not enough. With no continue left or too little progress the ad service is
    // not even asked, hence the null placements. The placement's number is the count left, held at
    // 3: with 5 left it is still ad_rewarded_revive_3.
    const Case cases[] = {
        {1, 0.60f, true, true, "ad_rewarded_revive_1"},
        {2, 0.60f, true, true, "ad_rewarded_revive_2"},
        {3, 0.60f, true, true, "ad_rewarded_revive_3"},
        {0, 0.60f, true, false, nullptr},
        {1, 0.25f, true, false, nullptr},
        {3, 0.25f, true, false, nullptr},
        {1, 0.20f, true, false, nullptr},
        {1, 0.26f, true, true, "ad_rewarded_revive_1"},
        {1, 0.60f, false, false, "ad_rewarded_revive_1"},
        {3, 0.60f, false, false, "ad_rewarded_revive_3"},
        {5, 0.60f, true, true, "ad_rewarded_revive_3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.continuesLeft << " left, progress " << c.progress
                                        << (c.adReady ? ", ad ready" : ", no ad"));
        GameOverWorld world(3);
        world.StartWorld();
        world.UseAds(c.adReady);
        // Overwritten after StartWorld and before the crash, so the case's count is the one the
        // panel finds, not the 3 the world was made with.
        world.gameController->continuesAvailable = c.continuesLeft;
        LogCapture log;
        world.CrashAt(c.progress);
        world.WaitForPanel();

        EXPECT_EQ(world.InContinueState(), c.offered);
        EXPECT_EQ(world.InOverState(), !c.offered);
        // The shared prefix is counted first, so a second check under another number would also
        // fail; the exact placement is compared after that.
        EXPECT_EQ(log.Count("isRewardedAvailable ad_rewarded_revive_"), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_TRUE(log.Contains(std::string("isRewardedAvailable ") + c.asked));
        }
        EXPECT_EQ(world.gameController->continuesAvailable, c.continuesLeft - (c.offered ? 1 : 0))
            << "a showing of the continue state uses one up";
        // An offered continue leaves the level undecided, so nothing is tracked yet. When the
        // panel goes straight to the over state the failure is tracked at once.
        EXPECT_EQ(log.Count(FAILED_LEVEL2), c.offered ? 0 : 1);
        EXPECT_TRUE(world.Progress().IsVisible()) << "the progress header stays";
    }
}

TEST(GameOver, TheContinueButtonAsksForTheCountLeftAfterTheShowing) {
    GameOverWorld world(3);
    world.StartWorld();
    world.CrashAt(0.6f);
    world.WaitForPanel();
    ASSERT_TRUE(world.InContinueState());
    world.Seconds(0.8f); // the button's pop-in
    LogCapture log;
    world.TapOn(*world.Over().continueButton);
    world.Frames(2);
    // Starting from 3, the showing uses one up, so the press asks for number 2, while the
    // availability check before the showing asked for number 3.
    EXPECT_TRUE(log.Contains("showRewarded ad_rewarded_revive_2 -> earned")) << log.Dump();
}

TEST(GameOver, APaidContinueRespawnsTheBoatWhereItCrashedWithoutANewLevelStart) {
    GameOverWorld world(1, 40.0f);
    // Put in before StartWorld, so the level starts with it. At 20 on a river 40 long it wrecks
    // the boat beyond the 0.25 of progress a continue needs.
    world.level.obstacles = {{0.0f, 0.0f, 20.0f}};
    world.StartWorld();
    // Opened after StartWorld and still expected to hold one start line: the level counts as
    // started once it is played, not when it is loaded. A second start after the respawn would
    // make it two.
    LogCapture log;
    world.Hold();
    // Gives up after 60 * 20 frames, 20 seconds, so a boat that never hits anything fails the test
    // instead of hanging it.
    ASSERT_TRUE(world.RunUntil([&] { return !world.boat->alive; }, 60 * 20));
    world.Lift();
    const float crashedAt = world.boat->progressOnPath;
    ASSERT_GT(crashedAt, 0.25f);
    world.WaitForPanel();
    ASSERT_TRUE(world.InContinueState());
    world.Seconds(0.8f);

    int spawns = 0;
    engine::Subscription spawned = world.boat->OnSpawn.Subscribe([&] { ++spawns; });
    world.TapOn(*world.Over().continueButton);
    world.Seconds(1.0f);
    EXPECT_EQ(spawns, 1) << "one answer, one respawn";
    EXPECT_TRUE(world.boat->alive);
    EXPECT_NEAR(world.boat->progressOnPath, crashedAt, 1e-4f);
    EXPECT_TRUE(world.Play().IsVisible());
    EXPECT_FALSE(world.Over().IsVisible());
    EXPECT_FALSE(world.Transitioning());
    // The single continue went with the showing, and the respawn does not give it back. That is
    // why the second crash below goes straight to the over state.
    EXPECT_EQ(world.gameController->continuesAvailable, 0);

    // Play goes on from there: the next finger drives the boat on, and the start is not tracked again.
    world.Hold();
    world.Seconds(1.0f);
    EXPECT_GT(world.boat->progressOnPath, crashedAt);
    EXPECT_EQ(log.Count(STARTED_LEVEL2), 1);
    EXPECT_EQ(log.Count(FAILED_LEVEL2), 0);

    // A second crash in the level finds no continue left.
    world.Lift();
    world.CrashAt(world.boat->progressOnPath);
    world.WaitForPanel();
    EXPECT_TRUE(world.InOverState());
}

TEST(GameOver, NoThanksCannotBePressedDuringItsDelayOrItsFade) {
    GameOverWorld world;
    world.StartWorld();
    world.CrashAt(0.6f);
    world.WaitForPanel();
    ASSERT_TRUE(world.InContinueState());
    engine::GroupFader& noThanks = *world.Over().noThanksButton;
    EXPECT_EQ(noThanks.alpha, 0.0f);

    // Shown about 1/30 s ago; taps land at 1 s, inside the delay, and at 3.25 s, halfway through the fade.
    world.Seconds(0.95f);
    world.TapOn(noThanks);
    EXPECT_TRUE(world.InContinueState());
    world.Seconds(2.2f);
    EXPECT_GT(noThanks.alpha, 0.2f);
    EXPECT_LT(noThanks.alpha, 0.8f);
    // Half visible is not yet pressable: interactable stays off until the fade is complete, so the
    // tap below must change nothing.
    EXPECT_FALSE(noThanks.interactable);
    LogCapture log;
    world.TapOn(noThanks);
    EXPECT_TRUE(world.InContinueState());
    EXPECT_EQ(log.Count(FAILED_LEVEL2), 0);

    // From about halfway through the fade, 0.3 s more goes past its end, so the alpha is exactly 1
    // and can be compared without a tolerance.
    world.Seconds(0.3f);
    EXPECT_EQ(noThanks.alpha, 1.0f);
    EXPECT_TRUE(noThanks.interactable && noThanks.blocksInput);
    world.TapOn(noThanks);
    EXPECT_TRUE(world.InOverState());
    EXPECT_EQ(log.Count(FAILED_LEVEL2), 1) << "the level is lost for good";
    EXPECT_FALSE(world.Transitioning()) << "the over state waits for the restart";
}

TEST(GameOver, EachWayOutOfTheContinueStateTracksTheFailureOnlyWhenItIsDeclined) {
    enum class Way { AdNotEarned, AdGoneWhenPressed, NoThanksThenRestart };
    struct Case {
        const char* name;
        Way way;
        int failuresTracked;
        bool rewardedShown;
    };
    // All three lose the level and end in the same reload, but just the declined one is tracked as
    // a failure. An ad that pays nothing or has gone counts 0.
    const Case cases[] = {
        {"the ad closes without the reward", Way::AdNotEarned, 0, true},
        {"the ad is no longer ready at the press", Way::AdGoneWhenPressed, 0, false},
        {"no thanks, then restart", Way::NoThanksThenRestart, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameOverWorld world;
        world.StartWorld();
        world.CrashAt(0.6f);
        world.WaitForPanel();
        ASSERT_TRUE(world.InContinueState());
        world.Seconds(3.6f); // past the pop-ins and the no-thanks fade
        LogCapture log;
        switch (c.way) {
        case Way::AdNotEarned:
            // Swapped only now: the panel had to find a paying ad ready to offer the continue at
            // all, and the press then meets the new service.
            world.UseAds(true, false);
            world.TapOn(*world.Over().continueButton);
            break;
        case Way::AdGoneWhenPressed:
            world.UseAds(false);
            world.TapOn(*world.Over().continueButton);
            break;
        case Way::NoThanksThenRestart:
            world.TapOn(*world.Over().noThanksButton);
            ASSERT_TRUE(world.InOverState());
            world.Seconds(0.9f); // the restart button's pop-in
            world.TapOn(*world.Over().restartButton);
            break;
        }
        // The ad's answer comes a frame after the request, so the transition can be expected only
        // after this.
        world.Frames(1);
        EXPECT_EQ(log.Count("showRewarded ad_rewarded_revive_1"), c.rewardedShown ? 1 : 0);
        EXPECT_TRUE(world.Transitioning());
        EXPECT_FALSE(world.Over().IsInteractable()) << "the panel takes no more touches";
        EXPECT_TRUE(world.boat->alive == false) << "no respawn";

        // Through the black the level is reloaded and the menu comes with the failed level's interstitial.
        world.Seconds(0.7f);
        EXPECT_FALSE(world.Transitioning());
        EXPECT_TRUE(world.Menu().IsVisible());
        EXPECT_FALSE(world.Over().IsVisible());
        EXPECT_TRUE(world.boat->alive);
        EXPECT_TRUE(log.Contains("showInterstitial ad_interstitial_level_failed"));
        // The world starts with 1, the showing took it to 0, and the reloaded level brings it back
        // to 1.
        EXPECT_EQ(world.gameController->continuesAvailable, 1) << "the allowance is back for the next try";
        EXPECT_EQ(log.Count(FAILED_LEVEL2), c.failuresTracked);
    }
}

TEST(GameOver, AfterRestartThePanelIgnoresTouchesUntilItIsShownAgain) {
    GameOverWorld world;
    world.StartWorld();
    // Progress 0.1 is under the minimum for a continue, so the panel opens in the over state
    // without an ad being involved.
    world.CrashAt(0.1f);
    world.WaitForPanel();
    ASSERT_TRUE(world.InOverState());
    world.Seconds(0.9f);
    LogCapture log;
    world.TapOn(*world.Over().restartButton);
    ASSERT_TRUE(world.Transitioning());
    EXPECT_FALSE(world.Over().IsInteractable());
    // Counts clicks on the button itself, so the test can tell a tap that never arrived from one
    // whose handler did nothing.
    int clicks = 0;
    engine::Button& restart = *world.Over().restartButton->Object().GetComponentInChildren<engine::Button>();
    engine::Subscription clicked = restart.OnClick.Subscribe([&] { ++clicks; });
    // The overlay covers the panel while it fades, but the panel itself takes no touch either.
    EXPECT_FALSE(restart.Object().GetComponent<engine::UIRect>()->EffectiveInteractable());
    world.TapOn(*world.Over().restartButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(log.Count("already running"), 0) << "no second transition was asked for";

    // The next crash shows the panel again, and it takes touches again.
    world.Seconds(1.0f);
    world.CrashAt(0.1f);
    world.WaitForPanel();
    EXPECT_TRUE(world.Over().IsInteractable());
    world.Seconds(0.9f);
    world.TapOn(*world.Over().restartButton);
    EXPECT_TRUE(world.Transitioning());
}

TEST(GameOver, AQuickSecondTapOnContinueWaitsForTheFirstAnswer) {
    GameOverWorld world;
    world.StartWorld();
    world.CrashAt(0.6f);
    world.WaitForPanel();
    world.Seconds(0.8f);
    LogCapture log;
    int spawns = 0;
    engine::Subscription spawned = world.boat->OnSpawn.Subscribe([&] { ++spawns; });
    // Both presses in one frame, before the advertisement has answered.
    world.Over().OnContinueButton();
    world.Over().OnContinueButton();
    world.Seconds(0.5f);
    EXPECT_EQ(log.Count("showRewarded"), 1);
    EXPECT_EQ(spawns, 1);
    EXPECT_FALSE(world.Transitioning()) << "the second press did not lose the level";
    EXPECT_TRUE(world.Play().IsVisible());
}

TEST(GameOver, AnAnswerForAnEarlierShowingIsDropped) {
    GameOverWorld world(3);
    world.StartWorld();
    world.CrashAt(0.6f);
    world.WaitForPanel();
    world.Seconds(0.8f);
    int spawns = 0;
    engine::Subscription spawned = world.boat->OnSpawn.Subscribe([&] { ++spawns; });
    world.Over().OnContinueButton();
    // Shown afresh before the answer comes in (nothing in the game does this): with the advertisement
    // still up none is ready, so the level is lost, and the reward of the old showing must not respawn the
    // boat under the over state.
    world.director->EnterPanel<GameOver>(true);
    ASSERT_TRUE(world.InOverState());
    // The old showing's reward comes in during this half second, and neither the boat nor the
    // panel may react to it.
    world.Seconds(0.5f);
    EXPECT_EQ(spawns, 0);
    EXPECT_TRUE(world.InOverState());
    EXPECT_FALSE(world.boat->alive);
}

TEST(GameOver, BothStatesFitPortraitPhonesInsideTheSafeAreaAboveTheBanner) {
    for (const screenstest::Phone& phone : screenstest::PHONES) {
        for (const bool continueState : {true, false}) {
            SCOPED_TRACE(testing::Message() << phone.name << (continueState ? ", continue" : ", over"));
            screenstest::ScreensScene s(1);
            // Size and insets are set before Start, so the screens are laid out for this phone
            // from the beginning.
            s.router.Screen().SetSize(phone.pixels);
            s.router.Screen().SetSafeAreaInsets(phone.insets);
            s.Start();
            GameOver& over = *s.views.gameOver;
            over.Show(false);
            over.SetContinueState(continueState, false);
            s.Progress().Show(false, false);
            // The no-thanks button starts out transparent; it is made fully visible by hand, which
            // spares waiting out its delay for every phone.
            over.noThanksButton->alpha = 1.0f;
            s.Seconds(0.5f);

            const engine::SafeAreaInsets insets = s.router.Screen().Insets();
            const float scale = s.canvas.ScaleFactor();
            // Insets are in screen pixels and the bounds in canvas units, so they are divided by
            // the scale: 60 pixels at a scale of 1.5 are 40 units. y grows upwards, so the bottom
            // inset raises the minimum and the top one lowers the maximum.
            const engine::Bounds2 safe{
                {insets.left / scale, insets.bottom / scale},
                {s.canvas.Size().x - insets.right / scale, s.canvas.Size().y - insets.top / scale}};
            // Buttons must also stay clear of the banner along the bottom edge, while labels and
            // pictures only have to keep to the safe area.
            engine::Bounds2 pressable = safe;
            pressable.min.y += game::BannerStrip::HEIGHT;
            auto inside = [](const engine::Bounds2& inner, const engine::Bounds2& outer) {
                return inner.min.x >= outer.min.x - 0.01f && inner.min.y >= outer.min.y - 0.01f &&
                       inner.max.x <= outer.max.x + 0.01f && inner.max.y <= outer.max.y + 0.01f;
            };

            std::vector<engine::Button*> buttons;
            over.Object().GetComponentsInChildren(buttons);
            // Continue and no thanks in one state, restart alone in the other; the hidden state's
            // buttons are not collected.
            ASSERT_EQ(buttons.size(), continueState ? 2u : 1u);
            const engine::Bounds2 header = s.Progress().progressBar->CanvasBounds();
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                SCOPED_TRACE(buttons[i]->Object().name);
                const engine::UIRect& rect = *buttons[i]->Object().GetComponent<engine::UIRect>();
                EXPECT_TRUE(inside(rect.CanvasBounds(), pressable));
                EXPECT_GE(rect.Size().x, game::UIBuilder::MIN_TOUCH_TARGET);
                EXPECT_GE(rect.Size().y, game::UIBuilder::MIN_TOUCH_TARGET);
                EXPECT_FALSE(rect.CanvasBounds().Overlaps(header));
                // Starts at i + 1, so each pair is compared once and no button with itself.
                for (std::size_t j = i + 1; j < buttons.size(); ++j)
                    EXPECT_FALSE(rect.CanvasBounds().Overlaps(
                        buttons[j]->Object().GetComponent<engine::UIRect>()->CanvasBounds()));
            }
            for (engine::UIRect* part : {over.continueLabel, over.continueAnim, over.topBlock}) {
                // Parts of the state not being shown are skipped, as their place on the screen
                // does not matter.
                if (!part->Object().ActiveInHierarchy()) continue;
                SCOPED_TRACE(part->Object().name);
                EXPECT_TRUE(inside(part->CanvasBounds(), safe));
                EXPECT_FALSE(part->CanvasBounds().Overlaps(header)) << "clear of the progress header";
            }

            std::vector<engine::Text*> texts;
            over.Object().GetComponentsInChildren(texts);
            for (engine::Text* text : texts) {
                if (text->text.empty()) continue;
                SCOPED_TRACE(text->text);
                const glm::vec2 box = text->Object().GetComponent<engine::UIRect>()->Size();
                // Measured with the box's width as the limit, so a text too long for one line
                // shows up as extra height and fails the second comparison.
                const glm::vec2 used = text->Measure(s.router.GetFontMetrics(), text->ResolvedSize(), box.x);
                EXPECT_LE(used.x, box.x + 0.01f);
                EXPECT_LE(used.y, box.y + 0.01f);
                // Legibility is judged in real pixels: a size of 56 at a scale of 0.5 gives 28,
                // just enough.
                EXPECT_GE(text->ResolvedSize() * scale, 28.0f) << "screen pixels";
                EXPECT_GT(text->outlineWidth, 0.0f);
            }
        }
    }
}

TEST(GameOver, TheBackdropKeepsFingersOffTheWreck) {
    GameOverWorld world;
    world.StartWorld();
    world.CrashAt(0.1f);
    world.WaitForPanel();
    // A grid of 7 by 13 points, x from 30 to 930 and y from 30 to 1830. Each must hit some UI
    // element, since a null hit would let the finger through to the river.
    for (float x = 30.0f; x < 1080.0f; x += 150.0f)
        for (float y = 30.0f; y < 1920.0f; y += 150.0f)
            ASSERT_NE(world.router->HitTest({x, y}), nullptr) << x << ", " << y;
}

TEST(GameOver, ACrashScreenStillPendingWhenTheLevelIsReplacedNeverComes) {
    GameOverWorld world;
    world.StartWorld();
    world.CrashAt(0.6f);
    world.Seconds(0.5f);
    // The level exchanged within the second (the developer's transition keys, or the bot's reload).
    world.levelController->LoadLevelFromData();
    // Two seconds after the crash in all, well past the one second at which the panel would have
    // come.
    world.Seconds(1.5f);
    EXPECT_FALSE(world.Over().IsVisible());
    EXPECT_TRUE(world.Menu().IsVisible()) << "the panel of before stays";
    EXPECT_EQ(world.gameController->continuesAvailable, 1) << "no continue was offered";
}

// The holder of a state's main button is named after the button; the name was once built from a string
// already moved into the button.
TEST(GameOver, TheMainButtonsSitInHoldersNamedAfterThem) {
    GameOverWorld world;
    world.Start();
    ASSERT_NE(world.Over().restartButton, nullptr);
    EXPECT_EQ(world.Over().restartButton->Object().name, "RestartButtonHolder");
    EXPECT_NE(world.Over().restartButton->Object().Find("RestartButton"), nullptr);
}

TEST(GameOver, TheContinueRingCountsTheWaitDownToTheNoThanksButton) {
    screenstest::ScreensScene s(1);
    s.Start();
    GameOver& over = *s.views.gameOver;
    over.Show(false);
    over.SetContinueState(true, false);
    auto* countdown = over.continueAnim->Object().GetComponentInChildren<game::UIImageTimer>();
    ASSERT_NE(countdown, nullptr);
    const engine::Image& sweep = *countdown->Object().GetComponent<engine::Image>();
    // Read from the config, so the moments below move along with the delay: the ring is full at
    // the start, half full at half the delay and empty at its end.
    const float delay = game::Obrik::gameConfig().no_thanks_delay;
    struct Moment {
        float seconds; // since the state was set
        float fill;
    };
    const Moment moments[] = {{0.0f, 1.0f}, {delay / 2, 0.5f}, {delay, 0.0f}};
    float elapsed = 0.0f;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.seconds);
        // Seconds takes a duration, not a point in time, so only the difference to the previous
        // moment is run; the first one waits 0.
        s.Seconds(m.seconds - elapsed);
        elapsed = m.seconds;
        // The tolerance covers whole-frame rounding: with a delay of 3 s, one frame of 1/60 s
        // moves the fill by about 0.006.
        EXPECT_NEAR(sweep.FillAmount(), m.fill, 0.03f);
    }
    EXPECT_EQ(sweep.fillMethod, engine::Image::FillMethod::Radial);
}
