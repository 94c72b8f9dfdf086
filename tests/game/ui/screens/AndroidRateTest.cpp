/*
 * Plays the rating dialog through real taps and elapsed engine time and checks what the player
 * sees and what leaves the app: filled stars, button states, the log line, opened pages and haptic
 * pulses. Each test builds its own RateScene, calls Start() and then Open(), because the stars and
 * buttons are read from a panel the director has already entered. Later steps depend on how much
 * time has passed, so waits are given in seconds.
 */
#include "game/ui/screens/AndroidRate.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/HapticBridge.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/UIRect.h"
#include "game/core/BuildInfo.h"
#include "game/ui/screens/MainMenu.h"
#include "tests/game/ui/screens/ScreensTestWorlds.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using screenstest::ScreensScene;

namespace {

struct RateScene : ScreensScene {
    // Initialised after the ScreensScene base, so the engine it installs on already exists. The
    // rating test reads the opened addresses back from it.
    engine::UrlOpener& opener = engine::UrlOpener::Install(engine, false);

    RateScene() : ScreensScene(3) {}
    game::AndroidRate& Rate() { return *views.androidRate; }
    void Open(float seconds = 2.6f) {
        director.EnterPanel<game::AndroidRate>(true);
        Seconds(seconds);
    }
    // ScreenCenter() and Tap() count y from opposite edges, so the height is mirrored: a centre at
    // y 500 is tapped at 1420. The 1920 ties this helper to a screen of that height.
    void TapOn(const engine::SceneObject& object) {
        const glm::vec2 at = screenstest::ScreenCenter(object);
        Tap({at.x, 1920.0f - at.y});
    }
    void TapStar(int i) { TapOn(Rate().stars[static_cast<std::size_t>(i)].owner->Object()); }
    // Which stars show filled, as a string of 1 and 0 from the first star.
    std::string Filled() {
        // A star must show exactly one of its two pictures. The check runs on every call, so a
        // star showing both or neither fails whichever test asked.
        std::string out;
        for (const game::AndroidRate::Star& star : Rate().stars) {
            EXPECT_NE(star.filled->ActiveSelf(), star.empty->ActiveSelf());
            out += star.filled->ActiveSelf() ? '1' : '0';
        }
        return out;
    }
};

} // namespace

TEST(AndroidRate, StarsFillUpToTheOneTappedAndTheRateButtonWakesWithTheFirstChoice) {
    RateScene s;
    s.Start();
    s.Open();
    ASSERT_EQ(s.Rate().stars.size(), 5u);
    EXPECT_EQ(s.Filled(), "00000");
    EXPECT_TRUE(s.Rate().rateButtonDisabled->ActiveSelf());
    EXPECT_FALSE(s.Rate().rateButtonEnabled->ActiveSelf());
    struct Step {
        int star;
        const char* filled;
        int count;
    };
    // The third star, the third again (nothing changes), then the first.
    for (const Step step : {Step{2, "11100", 3}, Step{2, "11100", 3}, Step{0, "10000", 1}}) {
        SCOPED_TRACE(step.star);
        s.TapStar(step.star);
        EXPECT_EQ(s.Filled(), step.filled);
        EXPECT_EQ(s.Rate().lastStarCount, step.count);
        EXPECT_FALSE(s.Rate().rateButtonDisabled->ActiveSelf());
        EXPECT_TRUE(s.Rate().rateButtonEnabled->ActiveSelf());
    }
}

TEST(AndroidRate, TheFirstChoiceStopsTheInvitationAndSetsEveryStarBackToFullSize) {
    RateScene s;
    s.Start();
    s.Open(0.0f);
    // 0.45 s in: the second star of the invitation is swelling.
    s.Seconds(0.2f);
    ASSERT_TRUE(s.Rate().starAnimation.IsActive());
    // The handler is called directly with index 3, the fourth star, and no frame runs before the
    // checks. The stop and the reset to full size must therefore happen inside the call itself.
    s.Rate().OnStarClick(3);
    EXPECT_FALSE(s.Rate().starAnimation.IsActive());
    for (const game::AndroidRate::Star& star : s.Rate().stars)
        EXPECT_EQ(star.owner->GetTransform().LocalScale(), glm::vec3(1.0f));
    s.Seconds(1.0f);
    for (const game::AndroidRate::Star& star : s.Rate().stars)
        EXPECT_EQ(star.owner->GetTransform().LocalScale(), glm::vec3(1.0f)) << "nothing pulses any more";
}

TEST(AndroidRate, RatingTracksTheStarsAndOnlyFourOrFiveOpenTheStorePage) {
    for (int stars = 1; stars <= 5; ++stars) {
        SCOPED_TRACE(stars);
        RateScene s;
        s.Start();
        s.Open();
        s.TapStar(stars - 1);
        // Capturing starts after the star tap, so the count covers the rate button alone.
        testsupport::LogCapture log;
        s.TapOn(*s.Rate().rateButtonEnabled);
        EXPECT_EQ(log.Count("Rating app with rating: " + std::to_string(stars) + "."), 1);
        const std::vector<std::string> page{"market://details?id=" +
                                            std::string(game::BuildInfo::ApplicationId())};
        // The whole list is compared: one to three stars must open nothing, and four or five must
        // open this page exactly once.
        EXPECT_EQ(s.opener.Opened(), stars >= 4 ? page : std::vector<std::string>{});
        s.Seconds(0.1f);
        EXPECT_TRUE(s.Menu().IsVisible());
        EXPECT_FALSE(s.Rate().IsVisible());
    }
}

TEST(AndroidRate, TheCloseButtonComesOnlyAfterTwoSecondsAndLeadsToTheMenu) {
    RateScene s;
    s.Start();
    s.Open(1.5f);
    EXPECT_EQ(s.Rate().popup->GetTransform().LocalScale().x, 1.0f) << "the dialog has popped in";
    EXPECT_EQ(s.Rate().exitButton->GetTransform().LocalScale().x, 0.0f);
    s.TapOn(s.Rate().exitButton->Object());
    EXPECT_TRUE(s.Rate().IsVisible()) << "a button of size 0 cannot be hit";
    // Together with the first 1.5 s this passes the two-second mark and leaves the button time to
    // grow, hence the tolerance of 0.05 below.
    s.Seconds(1.2f);
    EXPECT_NEAR(s.Rate().exitButton->GetTransform().LocalScale().x, 1.0f, 0.05f);
    engine::HapticBridge::ClearRecorded();
    s.TapOn(s.Rate().exitButton->Object());
    EXPECT_EQ(engine::HapticBridge::PulseCount(), 1u) << "the button pulse";
    engine::HapticBridge::ClearRecorded();
    EXPECT_TRUE(s.Menu().IsVisible());
    EXPECT_FALSE(s.Rate().IsVisible());
}

TEST(AndroidRate, ASecondShowingKeepsTheEarlierChoiceButShowsTheStarsEmpty) {
    RateScene s;
    s.Start();
    s.Open();
    // Index 4 is the fifth star, so the count kept across the close is 5 although the reopened
    // dialog draws no star filled.
    s.TapStar(4);
    s.Rate().OnCloseButton();
    s.Open();
    EXPECT_EQ(s.Rate().lastStarCount, 5);
    EXPECT_EQ(s.Filled(), "00000");
    EXPECT_TRUE(s.Rate().rateButtonEnabled->ActiveSelf());
}
