/*
 * Tests when the play screen shows and fades its hint, how the lesson calls interrupt that fade,
 * and that touches pass through the screen. Each test builds a ScreensScene for one level index
 * and starts it; all but the last then enter the Gameplay panel through the director. The tests
 * drive the panel with its own calls and move time on with Seconds. Waits add up within a test, so
 * changing one shifts the later checks.
 */
#include "game/ui/screens/Gameplay.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Animator.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/PointerRouter.h"
#include "tests/game/ui/screens/ScreensTestWorlds.h"

#include <gtest/gtest.h>

using game::Gameplay;
using screenstest::ScreensScene;

namespace {

// Both conditions matter: a hint part way through its fade gives false, and so does one with full
// alpha on an object that is switched off.
bool HintShown(ScreensScene& s) {
    return s.Hint().Object().ActiveSelf() && s.Hint().alpha == 1.0f;
}

} // namespace

TEST(Gameplay, ShowPutsTheHintBackAndBringsTheProgressHeaderAlone) {
    ScreensScene s(1);
    s.Start();
    // The coins header is put up and the hint is left dim and switched off, so the checks below
    // can pass only if entering the panel changes all of that.
    s.Coins().Show(false, false);
    s.Hint().alpha = 0.2f;
    s.Hint().Object().SetActive(false);
    s.director.EnterPanel<Gameplay>(true);
    EXPECT_TRUE(s.Play().IsVisible());
    EXPECT_TRUE(HintShown(s));
    EXPECT_TRUE(s.Progress().IsVisible());
    s.Seconds(0.6f);
    EXPECT_FALSE(s.Coins().IsVisible()) << "right headers go";
    EXPECT_EQ(s.Play().canvasGroup->alpha, 1.0f);
}

TEST(Gameplay, HintFadesLaterOnTheFirstTwoLevels) {
    // Each pair is a level index and the seconds from the start of movement to the start of the
    // fade. Indices 1 and 2 sit on either side of the switch from 3.5 to 2.5.
    const std::pair<int, float> cases[] = {{0, 3.5f}, {1, 3.5f}, {2, 2.5f}, {7, 2.5f}};
    for (const auto& [index, delay] : cases) {
        SCOPED_TRACE(index);
        ScreensScene s(index);
        s.Start();
        s.director.EnterPanel<Gameplay>(false);
        s.Play().OnStartedMoving();
        // With a delay of 3.5 the three waits reach 3.4 s, just before the fade, then 3.75 s,
        // inside it, then 4.1 s, past its end at 4.0 s.
        s.Seconds(delay - 0.1f);
        EXPECT_TRUE(HintShown(s));
        s.Seconds(0.35f); // a quarter of a second into the half-second fade
        EXPECT_GT(s.Hint().alpha, 0.0f);
        EXPECT_LT(s.Hint().alpha, 1.0f);
        s.Seconds(0.35f);
        EXPECT_EQ(s.Hint().alpha, 0.0f);
        EXPECT_FALSE(s.Hint().Object().ActiveSelf()) << "the faded hint is switched off";
        EXPECT_TRUE(s.Play().IsVisible());
    }
}

TEST(Gameplay, EveryStartAfterARespawnFadesTheHintAgain) {
    ScreensScene s(4);
    s.Start();
    s.director.EnterPanel<Gameplay>(false);
    s.Play().OnStartedMoving();
    s.Seconds(3.5f);
    ASSERT_FALSE(s.Hint().Object().ActiveSelf());
    // A continue enters the panel again and the respawned boat starts once more.
    s.director.EnterPanel<Gameplay>(true);
    EXPECT_TRUE(HintShown(s));
    s.Play().OnStartedMoving();
    // The delay counts from the second start. At index 4 the fade runs from 2.5 s to 3.0 s, so 2.4
    // s still shows the hint and 3.1 s finds it gone.
    s.Seconds(2.4f);
    EXPECT_TRUE(HintShown(s));
    s.Seconds(0.7f);
    EXPECT_FALSE(s.Hint().Object().ActiveSelf());
}

TEST(Gameplay, TheLessonCancelsAPendingFadeAndHoldsTheReleaseHintUntilItIsDone) {
    ScreensScene s(1);
    s.Start();
    s.director.EnterPanel<Gameplay>(false);
    EXPECT_EQ(s.Play().tutorialAnim->CurrentStateName(), game::GameScreens::HOLD_STATE);
    s.Play().OnStartedMoving();
    // One second is well inside the 3.5 s delay of index 1, so the fade is still pending when the
    // lesson begins. The 5 s that follow would carry an uncancelled fade past its end.
    s.Seconds(1.0f);
    s.Play().SetTutorialReleaseStart();
    EXPECT_EQ(s.Play().tutorialAnim->CurrentStateName(), Gameplay::RELEASE_TO_STOP_STATE);
    s.Seconds(5.0f);
    EXPECT_TRUE(HintShown(s)) << "the fade of the start of play was cancelled";
    s.Play().SetTutorialReleaseDone();
    // Counted from the release, the hint is whole at 0.45 s, partly faded at 0.8 s and gone by
    // 1.15 s, a much shorter wait than after the start of play.
    s.Seconds(0.45f);
    EXPECT_TRUE(HintShown(s));
    s.Seconds(0.35f);
    EXPECT_GT(s.Hint().alpha, 0.0f);
    EXPECT_LT(s.Hint().alpha, 1.0f);
    s.Seconds(0.35f);
    EXPECT_FALSE(s.Hint().Object().ActiveSelf());
}

// The lesson's stop point may come after the start-of-play hint has already faded out and been switched off;
// time is frozen then, and a hint that only got its opacity back would stay unseen.
TEST(Gameplay, TheLessonBringsBackAHintThatHadAlreadyGone) {
    ScreensScene s(1);
    s.Start();
    s.director.EnterPanel<Gameplay>(false);
    s.Play().OnStartedMoving();
    s.Seconds(4.5f);
    ASSERT_FALSE(s.Hint().Object().ActiveSelf());
    s.Play().SetTutorialReleaseStart();
    EXPECT_TRUE(HintShown(s));
    s.Frames(2);
    EXPECT_EQ(s.Play().tutorialAnim->CurrentStateName(), Gameplay::RELEASE_TO_STOP_STATE);
}

TEST(Gameplay, NothingOnThePlayScreenTakesATouch) {
    ScreensScene s(0);
    s.Start();
    s.Seconds(1.0f);
    // Without this check the null hits below would prove nothing, since a screen that is not up
    // takes no touches either.
    ASSERT_TRUE(s.Play().IsVisible() && s.Progress().IsVisible() && s.Hint().Object().ActiveSelf());
    // The grid has 18 columns and 32 rows, 576 points in all. A touch target narrower than the
    // 60-unit step could lie between them unnoticed.
    for (float x = 10.0f; x < 1080.0f; x += 60.0f)
        for (float y = 10.0f; y < 1920.0f; y += 60.0f)
            ASSERT_EQ(s.router.HitTest({x, y}), nullptr) << x << ", " << y;
}
