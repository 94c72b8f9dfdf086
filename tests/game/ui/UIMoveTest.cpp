#include "game/ui/UIMove.h"
#include "engine/ui/UIRect.h"
#include "tests/game/ui/UITestScene.h"

#include <gtest/gtest.h>

using uitest::UITestScene;

TEST(UIMove, EveryPassStartsOverFromTheStartPosition) {
    // With no wait the move starts in the element's first frame, before its first layout pass.
    for (const float delay : {0.5f, 0.0f}) {
        SCOPED_TRACE(delay);
        UITestScene s;
        engine::UIRect& rect = UITestScene::Box(s.canvas.Object(), "Hand", {300, 400}, {100, 100});
        auto& move = rect.Object().AddComponent<game::UIMove>();
        move.deltaMove = {0.0f, 100.0f, 0.0f};
        move.ease = engine::Ease::Linear;
        move.delay = delay;
        const int wait = static_cast<int>(delay * 60.0f);
        s.Frames(wait);
        EXPECT_NEAR(rect.anchoredPosition.y, 400.0f, 1e-3f);
        s.Frames(30);
        EXPECT_NEAR(rect.anchoredPosition.y, 450.0f, 1e-3f);
        s.Frames(29);
        EXPECT_NEAR(rect.anchoredPosition.y, 500.0f - 100.0f / 60.0f, 1e-2f);
        // The next pass waits at the start again and moves the same way, not further.
        s.Frames(1 + wait);
        EXPECT_NEAR(rect.anchoredPosition.y, 400.0f, 1e-3f);
        s.Frames(30);
        EXPECT_NEAR(rect.anchoredPosition.y, 450.0f, 1e-3f);
        EXPECT_NEAR(rect.anchoredPosition.x, 300.0f, 1e-3f);
        // Drawn where it stands.
        EXPECT_NEAR(rect.CanvasBounds().min.y, 450.0f, 1e-3f);
    }
}
