#include "game/ui/ObrikAdOverlay.h"

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/services/Obrik.h"
#include "game/services/ObrikApp.h"
#include "game/services/ObrikStandIn.h"
#include "game/services/ObrikSystem.h"
#include "game/ui/BannerStrip.h"
#include "game/ui/UIBuilder.h"
#include "game/view/LevelTransitionAnimator.h"
#include "tests/game/ui/UITestScene.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using game::Obrik;
using game::ObrikAdOverlay;
using game::ObrikApp;
using uitest::UITestScene;

namespace {

// Counts the physics steps the game gets, the way gameplay would see game time.
class StepCounter : public engine::Component {
public:
    int steps = 0;
    void OnPhysicsStep() override { ++steps; }
};

// The game scene under the ad: a full-screen button on the game's canvas (the UI underneath), a finger
// listener (the game underneath), the banner and the level transition overlay, and the ad overlay over all.
class AdScene : public UITestScene {
public:
    AdScene() {
        engine.AddSystem(std::make_unique<game::ObrikSystem>());
        Obrik::Install(
            std::make_unique<game::ObrikStandIn>(game::ObrikStandInSettings{}, &engine.GetClock()));
        engine::UIRect& under = engine::UIRect::Create(canvas.Object(), "GameButton");
        under.FillParent();
        under.Object().AddComponent<engine::Image>();
        underClicked = under.Object().AddComponent<engine::Button>().OnClick.Subscribe([this] { ++clicks; });
        fingerDown = touch.OnFingerDown.Subscribe([this](const engine::Finger& f) {
            // A finger that lands on an interface element does not belong to the game, so it is
            // not counted.
            if (!f.startedOverUI) ++gameFingers;
        });
        counter = &Scene().CreateObject("Steps").AddComponent<StepCounter>();
        game::UIBuilder::Banner(Scene());
        game::LevelTransitionAnimator::CreateOverlay(Scene());
        overlay = &ObrikAdOverlay::Create(Scene());
        Frames(1);
        Obrik::StandIn().ShowBanner();
    }
    ~AdScene() override {
        engine.Shutdown();
        Obrik::Reset();
    }

    // Each answer is appended, so the list shows how many came and in which order, not just the
    // last one.
    void ShowRewarded(const char* place = ObrikApp::AD_VIDEO_REVIVE_1) {
        Obrik::showRewarded(place, [this](bool earned) { answers.push_back(earned); });
    }
    // Adding 0.5 rounds to the nearest frame; plain truncation could lose one when the product
    // lands just under a whole number. 4.9 s gives 294 frames and 0.1 s gives 6.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    // In canvas units, as Tap takes them, and read from the live layout so that the tests do not
    // depend on where the button sits.
    glm::vec2 CloseButtonCentre() const {
        return overlay->CloseButton()->Object().GetComponent<engine::UIRect>()->CanvasBounds().Center();
    }
    bool CardShown() const { return overlay->Card()->Object().ActiveInHierarchy(); }

    ObrikAdOverlay* overlay = nullptr;
    StepCounter* counter = nullptr;
    std::vector<bool> answers;
    int clicks = 0;
    int gameFingers = 0;
    engine::Subscription underClicked;
    engine::Subscription fingerDown;
    testsupport::LogCapture log;
};

} // namespace

// The reward is earned once the countdown has run out, whether the reward screen is then closed by
// hand or closes itself. The answer waits for the ad to close, which is why the list is still
// empty just before the tap at 5.5 s.
TEST(ObrikAdOverlay, RewardedAdPaysOnlyWhenItRunsToTheEndAndAnswersOnce) {
    struct Case {
        const char* name;
        double closeAfter; // seconds after the ad opened; negative: never touched
        bool earned;
        double closedBy; // seconds after the ad opened by which the answer has arrived
    };
    const Case cases[] = {
        {"closed during the countdown", 1.0, false, 1.1},
        {"closed a moment before the end", 4.9, false, 5.0},
        {"closed on the reward screen", 5.5, true, 5.6},
        {"left alone: closes itself", -1.0, true,
         ObrikAdOverlay::REWARDED_SECONDS + ObrikAdOverlay::EARNED_SECONDS + 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdScene s;
        s.ShowRewarded();
        ASSERT_TRUE(s.CardShown());
        double at = 0.0;
        if (c.closeAfter >= 0.0) {
            s.Seconds(c.closeAfter);
            at = c.closeAfter;
            EXPECT_TRUE(s.answers.empty());
            s.Tap(s.CloseButtonCentre());
            // The tap is counted as two frames, so that the wait below ends at closedBy: for a
            // close at 1.0 s and an answer due by 1.1 s, four more frames follow.
            at += 2.0 / 60.0;
        }
        s.Seconds(c.closedBy - at);
        // The braces make a list with one element, c.earned, not a list of that length.
        EXPECT_EQ(s.answers, std::vector<bool>{c.earned});
        EXPECT_FALSE(s.CardShown());
        s.Seconds(3.0);
        EXPECT_EQ(s.answers, std::vector<bool>{c.earned}) << "exactly one answer";
        EXPECT_EQ(s.log.Count(c.earned ? "[Obrik] showRewarded ad_rewarded_revive_1 -> earned"
                                       : "[Obrik] showRewarded ad_rewarded_revive_1 -> declined"),
                  1);
    }
}

TEST(ObrikAdOverlay, SaysItIsSimulatedAndCountsTheRewardDownOnTheWholeScreen) {
    AdScene s;
    s.ShowRewarded(ObrikApp::AD_VIDEO_WIN_COIN_MULTIPLY);
    s.Frames(1);
    const engine::UIRect& card = *s.overlay->Card();
    EXPECT_EQ(card.CanvasBounds().Size(), glm::vec2(1080.0f, 1920.0f));
    EXPECT_EQ(s.overlay->Placement()->text, "ad_rewarded_win_coin_multiply");
    std::vector<engine::Text*> texts;
    card.Object().GetComponentsInChildren(texts);
    bool titled = false;
    for (const engine::Text* text : texts)
        titled = titled || text->text == ObrikAdOverlay::TITLE;
    EXPECT_TRUE(titled);
    // The number is the time left, rounded up. After 61 frames about 3.98 s of the 5 are left and
    // it reads 4; after 295 frames 0.08 s is left and it still reads 1; frame 301 is past the end.
    EXPECT_EQ(s.overlay->Countdown()->text, "Reward in 5");
    s.Seconds(1.0);
    EXPECT_EQ(s.overlay->Countdown()->text, "Reward in 4");
    s.Seconds(3.9);
    EXPECT_EQ(s.overlay->Countdown()->text, "Reward in 1");
    s.Seconds(0.1);
    EXPECT_EQ(s.overlay->Countdown()->text, "Reward earned");
    const glm::vec2 close =
        s.overlay->CloseButton()->Object().GetComponent<engine::UIRect>()->CanvasBounds().Size();
    EXPECT_GE(close.x, game::UIBuilder::MIN_TOUCH_TARGET);
    EXPECT_GE(close.y, game::UIBuilder::MIN_TOUCH_TARGET);
}

// The callback of an interstitial takes no value: it is told that the ad is over, not how it
// ended, so both ways of closing lead to the same log line.
TEST(ObrikAdOverlay, InterstitialClosesItselfAfterItsShorterCountdownOrEarlierOnClose) {
    for (const bool closeEarly : {false, true}) {
        SCOPED_TRACE(closeEarly ? "closed early" : "left alone");
        AdScene s;
        int answers = 0;
        EXPECT_TRUE(Obrik::showInterstitial(ObrikApp::AD_INTERSTITIAL_LEVEL_FAILED, [&] { ++answers; }));
        s.Frames(1);
        EXPECT_EQ(s.overlay->Countdown()->text, "Closes in 3");
        if (closeEarly) s.Tap(s.CloseButtonCentre());
        // After an early close six frames must be enough; left alone, the ad gets its full
        // countdown and three frames more.
        s.Seconds(closeEarly ? 0.1 : ObrikAdOverlay::INTERSTITIAL_SECONDS + 0.05);
        EXPECT_EQ(answers, 1);
        EXPECT_FALSE(s.CardShown());
        s.Seconds(2.0);
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(s.log.Count("[Obrik] showInterstitial ad_interstitial_level_failed -> closed"), 1);
    }
}

TEST(ObrikAdOverlay, GameTimeStopsWhileTheAdShowsAndRunsOnAfterIt) {
    AdScene s;
    engine::Clock& clock = s.engine.GetClock();
    // A scale other than 1 tells a separate hold from one made by overwriting the time scale,
    // which could come back as 1 or stay at 0.
    clock.SetTimeScale(0.5f);
    s.ShowRewarded();
    // Read straight after the request with no frame in between, so the hold must be in force from
    // the ad's first frame.
    const float gameTime = clock.Time();
    const int steps = s.counter->steps;
    const float realTime = clock.RealTime();
    s.Seconds(2.0);
    EXPECT_FLOAT_EQ(clock.Time(), gameTime);
    EXPECT_EQ(s.counter->steps, steps);
    EXPECT_NEAR(clock.RealTime() - realTime, 2.0f, 1e-3f) << "the countdown runs on real time";
    s.Tap(s.CloseButtonCentre());
    s.Seconds(1.0);
    EXPECT_EQ(s.answers, std::vector<bool>{false});
    EXPECT_GT(clock.Time(), gameTime);
    EXPECT_GT(s.counter->steps, steps);
    EXPECT_FLOAT_EQ(clock.TimeScale(), 0.5f) << "the time scale is its owners' and is left alone";
    EXPECT_FALSE(clock.GameTimeHeld());
}

TEST(ObrikAdOverlay, TouchesDuringTheAdReachNeitherTheGameNorTheScreensBanner) {
    AdScene s;
    // Control: without an ad a tap reaches the game's button.
    s.Tap({540, 960});
    ASSERT_EQ(s.clicks, 1);
    s.ShowRewarded();
    s.Frames(1);
    // Over the game's screen, the banner strip (bottom) and the transition overlay: all are under the card.
    for (const glm::vec2 at : {glm::vec2{540, 960}, glm::vec2{540, 60}, glm::vec2{100, 1800}}) {
        SCOPED_TRACE(at.y);
        engine::UIRect* hit = s.router.HitTest(UITestScene::Px(at));
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->Object().GetComponentInParent<ObrikAdOverlay>(), s.overlay);
        s.Tap(at);
    }
    EXPECT_EQ(s.clicks, 1);
    EXPECT_EQ(s.gameFingers, 0);
    EXPECT_TRUE(s.answers.empty()) << "only the close button closes the ad";
    EXPECT_GT(s.overlay->Object().GetComponent<engine::Canvas>()->sortOrder,
              game::LevelTransitionAnimator::SORT_ORDER);
    s.Tap(s.CloseButtonCentre());
    s.Frames(1);
    EXPECT_EQ(s.clicks, 1) << "the closing tap stays on the overlay";
    s.Tap({540, 960});
    EXPECT_EQ(s.clicks, 2);
}

TEST(ObrikAdOverlay, KeysPressedDuringTheAdDoNotReachTheScreensUnderneath) {
    AdScene s;
    s.ShowRewarded();
    s.Key(engine::Keyboard::BACK);
    s.Key('e');
    s.Frames(1);
    EXPECT_TRUE(s.keys.PressedThisFrame().empty());
    s.Tap(s.CloseButtonCentre());
    s.Key('e');
    s.Frames(1);
    EXPECT_TRUE(s.keys.WasPressed('e'));
}

TEST(ObrikAdOverlay, TwoAdsRequestedBackToBackAreEachAnsweredOnce) {
    AdScene s;
    std::vector<bool> second;
    std::vector<bool> third;
    // The first one's answer asks for the next ad, which then shows on the same overlay.
    Obrik::showRewarded(ObrikApp::AD_VIDEO_REVIVE_1, [&](bool earned) {
        s.answers.push_back(earned);
        // Asked from inside the first answer, so the service must already treat the first ad as
        // finished when it calls back; otherwise this request would be declined like the second
        // one.
        Obrik::showRewarded(ObrikApp::AD_VIDEO_REVIVE_3, [&](bool next) { third.push_back(next); });
    });
    // Asked while the first is on screen: declined at once, and the first plays on.
    Obrik::showRewarded(ObrikApp::AD_VIDEO_REVIVE_2, [&](bool earned) { second.push_back(earned); });
    s.Frames(1);
    EXPECT_EQ(second, std::vector<bool>{false});
    EXPECT_EQ(s.overlay->Placement()->text, "ad_rewarded_revive_1");

    s.Seconds(ObrikAdOverlay::REWARDED_SECONDS + ObrikAdOverlay::EARNED_SECONDS + 0.1);
    EXPECT_EQ(s.answers, std::vector<bool>{true});
    ASSERT_TRUE(s.CardShown());
    EXPECT_EQ(s.overlay->Placement()->text, "ad_rewarded_revive_3");
    // The next ad must hold game time too, even though the first one gave it back at the moment
    // this one began.
    EXPECT_TRUE(s.engine.GetClock().GameTimeHeld());
    // This is about 1.1 s into the new ad, well short of its countdown, so closing it declines the
    // reward.
    s.Seconds(1.0);
    s.Tap(s.CloseButtonCentre());
    s.Seconds(1.0);
    EXPECT_EQ(third, std::vector<bool>{false});
    EXPECT_EQ(second, std::vector<bool>{false});
    EXPECT_EQ(s.answers, std::vector<bool>{true});
    EXPECT_FALSE(s.engine.GetClock().GameTimeHeld());
}

TEST(ObrikAdOverlay, AnAdOpenWhenTheOverlayGoesAwayIsAnsweredUnearnedAndReleasesTheGame) {
    AdScene s;
    s.ShowRewarded();
    s.Seconds(1.0);
    s.overlay->Object().Destroy();
    s.Frames(2);
    EXPECT_EQ(s.answers, std::vector<bool>{false});
    EXPECT_FALSE(s.engine.GetClock().GameTimeHeld());
    EXPECT_EQ(Obrik::StandIn().GetPresenter(), nullptr);
    // The stand-in answers the next ad itself, from its settings.
    s.ShowRewarded();
    s.Frames(1);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(s.answers, (std::vector<bool>{false, true}));
}
