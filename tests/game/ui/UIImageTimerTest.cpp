/*
 * Steps an image timer frame by frame at 60 frames a second and checks the fill it leaves on the
 * image and how often it reports its end. The fill falls from 1 to 0 in proportion to elapsed
 * time, and paused frames don't count.
 */
#include "game/ui/UIImageTimer.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "tests/game/ui/UITestScene.h"

#include <gtest/gtest.h>

using game::UIImageTimer;
using uitest::UITestScene;

TEST(UIImageTimer, EmptiesTheFillOverItsTimeAndPauses) {
    UITestScene s;
    auto& image = UITestScene::Box(s.canvas.Object(), "Ring", {0, 0}, {100, 100})
                      .Object()
                      .AddComponent<engine::Image>();
    image.fillMethod = engine::Image::FillMethod::Radial;
    auto& timer = image.Object().AddComponent<UIImageTimer>();
    int up = 0;
    engine::Subscription done = timer.OnTimerUp.Subscribe([&] { ++up; });
    s.engine.Frame();
    timer.InitTimer(2.0f);
    EXPECT_FLOAT_EQ(image.FillAmount(), 1.0f);
    s.Frames(60);
    EXPECT_NEAR(image.FillAmount(), 0.5f, 1e-4f);
    timer.Pause();
    s.Frames(30);
    EXPECT_NEAR(image.FillAmount(), 0.5f, 1e-4f);
    timer.Resume();
    s.Frames(59);
    // 60 frames before the pause and 59 after make 119 of the 120 in two seconds, so the end is
    // still one frame away.
    EXPECT_EQ(up, 0);
    s.Frames(2);
    EXPECT_EQ(up, 1);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.0f);
    s.Frames(10);
    EXPECT_EQ(up, 1);
}

TEST(UIImageTimer, TimerOfNoLengthEndsAtOnceWithAnEmptyFill) {
    UITestScene s;
    auto& image = UITestScene::Box(s.canvas.Object(), "Ring", {0, 0}, {100, 100})
                      .Object()
                      .AddComponent<engine::Image>();
    auto& timer = image.Object().AddComponent<UIImageTimer>();
    int up = 0;
    engine::Subscription done = timer.OnTimerUp.Subscribe([&] { ++up; });
    s.engine.Frame();
    timer.InitTimer(0.0f);
    // The fill is already empty before a frame runs, while the end event is only checked after the
    // next one.
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.0f);
    s.engine.Frame();
    EXPECT_EQ(up, 1);
}
