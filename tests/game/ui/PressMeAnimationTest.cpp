#include "game/ui/PressMeAnimation.h"
#include "engine/ui/UIRect.h"
#include "tests/game/ui/UITestScene.h"

#include <gtest/gtest.h>

using game::PressMeAnimation;
using uitest::UITestScene;

TEST(PressMeAnimation, PulsesAfterAWaitAndOnlyOnceInTheWholeInterface) {
    UITestScene s;
    engine::UIRect& first = UITestScene::Box(s.canvas.Object(), "Play", {0, 0}, {100, 100});
    first.Object().AddComponent<PressMeAnimation>();
    const auto scale = [](engine::UIRect& r) { return r.GetTransform().LocalScale().x; };
    s.Frames(24); // 0.4 s wait
    EXPECT_NEAR(scale(first), 1.0f, 1e-4f);
    s.Frames(12); // the first beat: 1.1 after 0.2 s
    EXPECT_NEAR(scale(first), 1.1f, 1e-4f);
    s.Frames(9); // down to 1 after 0.15 s
    EXPECT_NEAR(scale(first), 1.0f, 1e-4f);
    s.Frames(9 + 15); // up and down again: the end of the first pass
    EXPECT_NEAR(scale(first), 1.0f, 1e-4f);
    s.Frames(12); // the next pass starts at once, with no wait
    EXPECT_NEAR(scale(first), 1.1f, 1e-4f);

    // A second pulse stops the first where it is.
    s.Frames(4);
    const float stoppedAt = scale(first);
    engine::UIRect& second = UITestScene::Box(s.canvas.Object(), "Shop", {200, 0}, {100, 100});
    second.Object().AddComponent<PressMeAnimation>();
    s.Frames(60);
    EXPECT_FLOAT_EQ(scale(first), stoppedAt);
    EXPECT_NE(scale(second), 1.0f);

    // Re-enabling starts over from scale 1 and the wait.
    first.Object().SetActive(false);
    first.Object().SetActive(true);
    EXPECT_FLOAT_EQ(scale(first), 1.0f);
    s.Frames(20);
    EXPECT_FLOAT_EQ(scale(first), 1.0f);
}
