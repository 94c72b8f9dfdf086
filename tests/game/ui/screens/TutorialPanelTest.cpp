/*
 * Checks the timing of the tutorial panel's content: a delay that depends on the stored level
 * index, then a fade in, which KillTutorialShow can reverse or cancel. The tests step whole frames
 * and read the content's alpha before and after the expected moments.
 */
#include "game/ui/screens/TutorialPanel.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/GroupFader.h"
#include "tests/game/ui/screens/ScreensTestWorlds.h"

#include <gtest/gtest.h>

using screenstest::ScreensScene;

TEST(TutorialPanel, ContentFadesInSoonerOnTheFirstLevel) {
    const std::pair<int, float> cases[] = {{0, 0.2f}, {1, 2.0f}, {5, 2.0f}};
    for (const auto& [index, delay] : cases) {
        SCOPED_TRACE(index);
        ScreensScene s(index);
        s.Start();
        // Index 0 starts with the progress bar shown and the others without it, so the state is
        // recorded here and compared later.
        const bool progressShown = s.Progress().IsVisible();
        s.Lesson().DebugShow();
        engine::GroupFader& content = *s.Lesson().tutorial;
        EXPECT_TRUE(s.Lesson().IsVisible());
        EXPECT_TRUE(s.Lesson().tutorialAppearing);
        EXPECT_EQ(content.alpha, 0.0f);
        // Stops just short of the delay, where alpha must still be 0. The next 0.45 s then leaves
        // about 0.4 s for the fade: with index 0, 9 frames and then 27.
        s.Seconds(delay - 0.05f);
        EXPECT_EQ(content.alpha, 0.0f);
        s.Seconds(0.45f);
        EXPECT_EQ(content.alpha, 1.0f);
        EXPECT_FALSE(s.Play().IsVisible() || s.Menu().IsVisible()) << "it is a panel like the others";
        EXPECT_EQ(s.Progress().IsVisible(), progressShown) << "it leaves the headers alone";
    }
}

TEST(TutorialPanel, KillTutorialShowFadesTheContentOnlyWhileItIsAppearing) {
    ScreensScene s(0);
    s.Start();
    engine::GroupFader& content = *s.Lesson().tutorial;
    s.Lesson().DebugShow();
    // The delay for index 0 is 0.2 s, so at 0.4 s the fade is under way.
    s.Seconds(0.4f);
    ASSERT_GT(content.alpha, 0.0f);
    s.Lesson().KillTutorialShow();
    EXPECT_FALSE(s.Lesson().tutorialAppearing);
    s.Seconds(0.4f);
    EXPECT_EQ(content.alpha, 0.0f);
    // Only once per show.
    content.alpha = 0.5f;
    s.Lesson().KillTutorialShow();
    s.Seconds(0.5f);
    EXPECT_EQ(content.alpha, 0.5f);

    // Killed before its fade has begun: the pending fade is dropped and nothing fades out.
    s.Lesson().Show(false);
    s.Lesson().KillTutorialShow();
    // One second outlasts the 0.2 s delay and the fade, so a fade that had survived would show as
    // alpha 1.
    s.Seconds(1.0f);
    EXPECT_EQ(content.alpha, 0.0f);
}
