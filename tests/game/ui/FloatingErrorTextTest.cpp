/*
 * Steps an error text through its life at 60 frames a second, checking the rise, the fade and the
 * removal of its object.
 */
#include "game/ui/FloatingErrorText.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "tests/game/ui/UITestScene.h"

#include <gtest/gtest.h>

using game::FloatingErrorText;
using uitest::UITestScene;

TEST(FloatingErrorText, RisesFadesAndIsGoneAfterItsLife) {
    UITestScene s;
    engine::UIRect& rect = UITestScene::Box(s.canvas.Object(), "Error", {100, 500}, {600, 100});
    auto& label = rect.Object().AddComponent<engine::Text>();
    auto& error = rect.Object().AddComponent<FloatingErrorText>();
    error.label = &label;
    error.SetText("Not enough coins");
    EXPECT_EQ(label.text, "Not enough coins");
    // Taken while the object exists, because the flag can still be read after the object is gone.
    const auto alive = rect.Object().AliveFlag();

    s.Frames(21); // 0.35 s: risen part of the way, not yet fading
    EXPECT_FLOAT_EQ(label.color.a, 1.0f);
    EXPECT_GT(rect.anchoredPosition.y, 500.0f);
    s.Frames(24); // 0.75 s: fully risen
    EXPECT_NEAR(rect.anchoredPosition.y, 500.0f + error.riseDistance, 1e-3f);
    s.Frames(15); // 1 s: half-way through the fade
    // The fade starts at 0.35 s and lasts 1 s, so it is 0.65 through. OutQuad gives 1 - 0.35 *
    // 0.35 = 0.8775, leaving an alpha of about 0.12.
    EXPECT_NEAR(label.color.a, 1.0f - engine::EvaluateEase(engine::Ease::OutQuad, 0.65f / 1.0f), 1e-3f);
    s.Frames(20); // 1.333 s
    EXPECT_TRUE(*alive);
    // From here on rect, label and error refer to destroyed objects.
    s.Frames(1); // 1.35 s
    EXPECT_FALSE(*alive);
}
