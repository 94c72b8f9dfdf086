#include "game/ui/UIGrow.h"
#include "engine/ui/UIRect.h"
#include "tests/game/ui/UITestScene.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using uitest::UITestScene;

TEST(UIGrow, PunchesAfterItsDelayEveryRoundAndRestartsFromTheDelay) {
    UITestScene s;
    engine::UIRect& rect = UITestScene::Box(s.canvas.Object(), "Gift", {0, 0}, {100, 100});
    auto& grow = rect.Object().AddComponent<game::UIGrow>();
    grow.delay = 0.5f;
    grow.duration = 0.5f;
    grow.targetScale = 0.3f;
    const auto scale = [&] { return rect.GetTransform().LocalScale().x; };
    const auto punching = [&](int frames) {
        float furthest = 0.0f;
        for (int i = 0; i < frames; ++i) {
            s.engine.Frame();
            furthest = std::max(furthest, std::abs(scale() - 1.0f));
        }
        return furthest;
    };
    EXPECT_FLOAT_EQ(punching(29), 0.0f); // the wait
    EXPECT_GT(punching(31), 0.1f);       // the punch, ending at rest
    EXPECT_NEAR(scale(), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(punching(29), 0.0f); // the next round's wait
    EXPECT_GT(punching(10), 0.1f);
    // A restart in the middle of a punch starts over with the wait, at rest.
    grow.StartAnimation();
    s.engine.Frame();
    EXPECT_NEAR(scale(), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(punching(27), 0.0f);
    EXPECT_GT(punching(30), 0.1f);
}
