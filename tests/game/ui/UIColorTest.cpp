/*
 * Follows the green channel of an image as its colour swings from white to red and back, one
 * second each way.
 */
#include "game/ui/UIColor.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "tests/game/ui/UITestScene.h"

#include <gtest/gtest.h>

using uitest::UITestScene;

TEST(UIColor, SwingsToTheTargetColourAndBackForever) {
    UITestScene s;
    auto& image = UITestScene::Box(s.canvas.Object(), "Glow", {0, 0}, {100, 100})
                      .Object()
                      .AddComponent<engine::Image>();
    auto& effect = image.Object().AddComponent<game::UIColor>();
    effect.targetColor = {1.0f, 0.0f, 0.0f, 1.0f};
    effect.ease = engine::Ease::Linear;
    s.Frames(30);
    EXPECT_NEAR(image.color.g, 0.5f, 1e-3f);
    s.Frames(30);
    EXPECT_NEAR(image.color.g, 0.0f, 1e-3f);
    s.Frames(60);
    EXPECT_NEAR(image.color.g, 1.0f, 1e-3f);
    // Four more seconds are two full swings, so the colour is back at the start.
    s.Frames(240);
    EXPECT_NEAR(image.color.g, 1.0f, 1e-3f);
    // Red is 1 at both ends and so stays put.
    EXPECT_FLOAT_EQ(image.color.r, 1.0f);
}
