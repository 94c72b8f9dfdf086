/*
 * Tests how the level header turns the boat's progress into a fill, what its label reads and how
 * the bar slides in. The ScreensWorld tests run simulation steps, in which the boat's progress is
 * reported and divided by the fraction of the path where the finish line lies. The ScreensScene
 * tests set the fill directly or enter the Gameplay panel, which brings the header with it. Fill
 * is expected to stay between 0 and 1 throughout.
 */
#include "game/ui/screens/HeaderProgressBar.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "tests/game/ui/screens/ScreensTestWorlds.h"
#include "tests/support/EventRecorder.h"

#include <gtest/gtest.h>
#include <limits>

using screenstest::ScreensScene;
using screenstest::ScreensWorld;

TEST(HeaderProgressBar, ALoadedLevelStartsTheBarEmpty) {
    ScreensWorld world(0);
    world.StartWorld();
    // The bar is filled part way first, so the zero below has to come from loading the level and
    // not from an untouched start.
    world.Progress().SetProgress(0.7f, false);
    world.levelController->LoadLevelFromData();
    EXPECT_EQ(world.Fill(), 0.0f) << "the boat has just spawned";
}

TEST(HeaderProgressBar, TheBarIsFullAtTheFinishLineNotAtTheEndOfTheRiver) {
    ScreensWorld world(0, 30.0f);
    world.StartWorld();
    const float finish = world.FinishFraction();
    // The finish line lies 6 units before the end of a 30-unit river, so the fraction is 1 - 6/30
    // = 0.8.
    ASSERT_NEAR(finish, 1.0f - 6.0f / 30.0f, 1e-4f);
    const float spawn = world.levelController->currentLevel->GetSpawnProgress();
    struct Case {
        const char* where;
        float progress;
        float fill;
    };
    // Expected fill is progress divided by the finish fraction, capped at 1. With a finish near
    // 0.8, midway is 0.4 / 0.8 = 0.5, and 0.9 / 0.8 = 1.125 is held at 1.
    const Case cases[] = {
        {"spawn point", spawn, spawn / finish},
        {"midway to the finish line", finish / 2.0f, 0.5f},
        {"finish line", finish, 1.0f},
        {"past the finish line", finish + 0.1f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        world.boat->progressOnPath = c.progress;
        world.Steps(1); // the boat is at rest; each step reports its progress
        EXPECT_NEAR(world.Fill(), c.fill, 1e-5f);
    }
    // Progress goes back to the spawn point, where the division gives less than 1, so a full bar
    // can come only from the finished flag.
    world.boat->progressOnPath = spawn;
    world.boat->finished = true;
    world.Steps(1);
    EXPECT_EQ(world.Fill(), 1.0f) << "a finished boat reads full wherever it is";
}

TEST(HeaderProgressBar, DrivingFillsTheBarInStepWithTheBoat) {
    ScreensWorld world(0, 30.0f);
    world.StartWorld();
    world.boat->maxSpeed = 6.0f;
    world.boat->acceleration = 30.0f;
    const float finish = world.FinishFraction();
    world.Hold();
    ASSERT_TRUE(world.RunUntil([&] { return world.boat->progressOnPath > finish / 2.0f; }));
    EXPECT_NEAR(world.Fill(), world.boat->progressOnPath / finish, 1e-5f);
    float last = world.Fill();
    // The condition doubles as a check: each time it is evaluated, the fill must be no lower than
    // the time before, up to the moment the boat finishes.
    ASSERT_TRUE(world.RunUntil([&] {
        EXPECT_GE(world.Fill(), last);
        last = world.Fill();
        return world.boat->finished;
    }));
    // One more step lets the finished state be reported to the bar before the exact comparison
    // with 1.
    world.Steps(1);
    EXPECT_EQ(world.Fill(), 1.0f);
}

TEST(HeaderProgressBar, ProgressIsClampedToTheBar) {
    ScreensScene s(0);
    s.Start();
    const float inf = std::numeric_limits<float>::infinity();
    // Infinities go to the nearer end of the bar. NaN needs its own case because every ordering
    // comparison with it is false, so a plain clamp could let it through; an empty bar is
    // expected.
    const std::pair<float, float> cases[] = {
        {-0.5f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f},
        {1.5f, 1.0f},  {inf, 1.0f},  {-inf, 0.0f},   {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        s.Progress().SetProgress(in, true);
        EXPECT_EQ(s.Progress().progressBarFill->FillAmount(), out);
    }
}

TEST(HeaderProgressBar, LevelLabelShowsTheOneBasedLevelNumber) {
    const std::pair<int, const char*> cases[] = {{0, "LEVEL 1"}, {1, "LEVEL 2"}, {41, "LEVEL 42"}};
    for (const auto& [index, text] : cases) {
        SCOPED_TRACE(index);
        ScreensScene s(index);
        s.Start();
        s.director.EnterPanel<game::Gameplay>(false);
        EXPECT_EQ(s.Progress().levelLabel->text, text);
    }
}

TEST(HeaderProgressBar, SlidesDownElasticallyAndVanishesAtOnce) {
    ScreensScene s(1);
    s.Start();
    ASSERT_FALSE(s.Progress().IsVisible());
    testsupport::EventRecorder events;
    events.Record(s.Progress().OnShown, "shown");
    events.Record(s.Progress().OnHidden, "hidden");
    engine::UIRect& bar = *s.Progress().progressBar;
    s.director.EnterPanel<game::Gameplay>(true);
    ASSERT_TRUE(s.Progress().IsVisible());
    EXPECT_EQ(bar.anchoredPosition.y, s.Progress().hiddenY);
    // The hidden position has the larger y, so the bar moves towards smaller y as it comes in.
    EXPECT_GT(s.Progress().hiddenY, s.Progress().shownY);
    EXPECT_EQ(s.Progress().canvasGroup->alpha, 1.0f) << "the header itself does not fade";
    s.Seconds(0.2f);
    // The check asks only that the bar has left its start, because an elastic slide may overshoot
    // and its position part way need not lie between the two ends.
    EXPECT_NE(bar.anchoredPosition.y, s.Progress().hiddenY);
    EXPECT_TRUE(events.Entries().empty());
    s.Seconds(0.25f);
    EXPECT_FLOAT_EQ(bar.anchoredPosition.y, s.Progress().shownY);
    // Comparing the whole list, not just a count, also shows that no hidden event has fired so
    // far.
    EXPECT_EQ(events.Entries(), std::vector<std::string>{"shown"});
    // No time passes after this call, so visibility, alpha and the hidden event must all change
    // within it, while the bar keeps its shown position.
    s.Progress().Hide(true);
    EXPECT_FALSE(s.Progress().IsVisible());
    EXPECT_EQ(s.Progress().canvasGroup->alpha, 0.0f);
    EXPECT_FLOAT_EQ(bar.anchoredPosition.y, s.Progress().shownY) << "the bar does not slide out";
    EXPECT_EQ(events.Count("hidden"), 1);
}
