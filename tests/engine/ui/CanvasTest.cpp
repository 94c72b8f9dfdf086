/*
 * Drives a canvas inside a small UI world and checks scaling, draw order, hit testing and
 * inherited fading. Each test builds a fresh UIWorld, changes public fields or the screen size,
 * then calls Frames so the change reaches what is read next: scale and size, the router's draw
 * list, or the name found under a point. Settings are therefore made before the frame, and
 * expectations follow it. Several tests change the same world again and run another frame, to show
 * that nothing from the earlier state lingers.
 */
#include "tests/engine/ui/UIWorld.h"

#include <gtest/gtest.h>

using engine::Canvas;
using uitest::UIWorld;

TEST(Canvas, ScalerMatchesWidthHeightOrALogarithmicBlend) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    };
    // Reference 1080x1920. A screen twice as wide and half as tall keeps scale 1 at match 0.5.
    const Case cases[] = {
        {{1080, 1920}, 0.0f, 1.0f},       {{1080, 1920}, 1.0f, 1.0f},      {{720, 1280}, 0.0f, 2.0f / 3.0f},
        {{720, 1280}, 1.0f, 2.0f / 3.0f}, {{1080, 2400}, 0.0f, 1.0f},      {{1080, 2400}, 1.0f, 1.25f},
        {{1080, 2400}, 0.5f, 1.118034f},  {{1440, 1920}, 0.0f, 1.333333f}, {{1440, 1920}, 0.5f, 1.154701f},
        {{2160, 960}, 0.5f, 1.0f},        {{540, 960}, 0.3f, 0.5f},        {{1080, 1920}, 7.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        UIWorld ui;
        ui.canvas.matchWidthOrHeight = c.match;
        ui.screen.SetSize(c.screen);
        engine::UIRect& full = engine::UIRect::Create(ui.Root(), "Full");
        full.FillParent();
        ui.Frames(1);
        EXPECT_NEAR(ui.canvas.ScaleFactor(), c.scale, 1e-4f);
        // The static function must agree with the scale the canvas reached through a frame, so the
        // same row checks both paths.
        EXPECT_NEAR(Canvas::ComputeScaleFactor(c.screen, {1080, 1920}, c.match), c.scale, 1e-4f);
        EXPECT_NEAR(ui.canvas.Size().x, c.screen.x / c.scale, 1e-2f);
        EXPECT_NEAR(ui.canvas.Size().y, c.screen.y / c.scale, 1e-2f);
        // Whatever the scale, a stretched rectangle covers exactly the screen's pixels.
        uitest::ExpectBounds(full.ScreenRect(), {0, 0}, c.screen, 1e-2f);
    }
}

TEST(Canvas, ExpandKeepsTheWholeReferenceOnEveryShapeAndOnlyAddsRoom) {
    struct Case {
        const char* what;
        glm::vec2 screen;
        glm::vec2 size; // canvas units
    };
    // Expand takes the smaller of the two ratios, so neither canvas side falls below the
    // reference. For 1536x2048 the ratios are 1.4222 and 1.0667; dividing the screen by 1.0667
    // gives 1440x1920, which keeps the full height and adds width.
    const Case cases[] = {
        {"9:16", {720, 1280}, {1080, 1920}},  {"9:20", {1080, 2400}, {1080, 2400}},
        {"9:22", {1080, 2640}, {1080, 2640}}, {"1440x3200", {1440, 3200}, {1080, 2400}},
        {"3:4", {1536, 2048}, {1440, 1920}},  {"landscape strip", {540, 720}, {1440, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIWorld ui;
        ui.canvas.scaleMode = Canvas::ScaleMode::Expand;
        ui.screen.SetSize(c.screen);
        ui.Frames(1);
        EXPECT_NEAR(ui.canvas.Size().x, c.size.x, 0.05f);
        EXPECT_NEAR(ui.canvas.Size().y, c.size.y, 0.05f);
    }
}

TEST(Canvas, DegenerateScreensAndReferencesGiveAUsableScale) {
    // A zero screen or reference side yields 1, because canvas size is the screen divided by the
    // scale and a zero scale would break that division.
    EXPECT_EQ(Canvas::ComputeScaleFactor({0, 0}, {1080, 1920}, 0), 1.0f);
    EXPECT_EQ(Canvas::ComputeScaleFactor({720, 1280}, {0, 1920}, 0), 1.0f);
    UIWorld ui;
    ui.screen.SetSize({-5, 0});
    // Each axis is raised to at least one pixel separately, so both the negative and the zero side
    // become 1.
    EXPECT_EQ(ui.screen.Size(), glm::vec2(1, 1));
    ui.canvas.scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    ui.canvas.constantScale = 2.0f;
    ui.screen.SetSize({800, 600});
    ui.Frames(1);
    EXPECT_EQ(ui.canvas.ScaleFactor(), 2.0f);
    // In constant mode the reference plays no part: 800x600 divided by 2 is 400x300.
    EXPECT_EQ(ui.canvas.Size(), glm::vec2(400, 300));
}

TEST(Canvas, HigherSortOrderDrawsLaterAndIsHitFirst) {
    UIWorld ui;
    Canvas& top = Canvas::Create(ui.Scene(), "Top");
    top.sortOrder = 5;
    ui.ImageBox(top.Object(), "Above", {0, 0}, {500, 500});
    // Created after, but drawn before: sort order wins over creation order.
    ui.canvas.sortOrder = 1;
    ui.ImageBox(ui.Root(), "Below", {0, 0}, {500, 500}).color = {1, 0, 0, 1};
    ui.Frames(1);
    EXPECT_EQ(ui.HitName({100, 100}), "Above");
    const auto& vertices = ui.router.DrawList().vertices;
    // Two images at four vertices each. The red one comes first in the list, so it is painted
    // underneath, while the hit test above prefers the one painted last.
    ASSERT_EQ(vertices.size(), 8u);
    EXPECT_EQ(vertices.front().color, glm::vec4(1, 0, 0, 1));
    // Dropping below the other canvas's order of 1 must reverse the hit result on the next frame,
    // so the order cannot be fixed at creation.
    top.sortOrder = 0;
    ui.Frames(1);
    EXPECT_EQ(ui.HitName({100, 100}), "Below");
}

TEST(Canvas, AnInactiveCanvasNeitherDrawsNorTakesTouches) {
    UIWorld ui;
    ui.ImageBox(ui.Root(), "Panel", {0, 0}, {500, 500});
    ui.Frames(1);
    EXPECT_EQ(ui.HitName({10, 10}), "Panel");
    ui.Root().SetActive(false);
    ui.Frames(1);
    EXPECT_EQ(ui.HitName({10, 10}), "");
    EXPECT_TRUE(ui.router.DrawList().vertices.empty());
}

TEST(GroupFader, EffectiveValuesCombineEnabledFadersDownTheTree) {
    UIWorld ui;
    engine::UIRect& outer = engine::UIRect::Create(ui.Root(), "Outer");
    auto& outerFader = outer.Object().AddComponent<engine::GroupFader>();
    engine::UIRect& middle = engine::UIRect::Create(outer.Object(), "Middle");
    auto& middleFader = middle.Object().AddComponent<engine::GroupFader>();
    engine::UIRect& inner = engine::UIRect::Create(middle.Object(), "Inner");
    auto& innerFader = inner.Object().AddComponent<engine::GroupFader>();
    outerFader.alpha = 0.5f;
    middleFader.alpha = 0.5f;
    middleFader.interactable = false;
    innerFader.alpha = 1.6f; // an overshooting ease
    ui.Frames(1);
    // The overshoot is clamped to 1 before multiplying: 0.5 * 0.5 * 1 = 0.25, where the raw 1.6
    // would give 0.4.
    EXPECT_FLOAT_EQ(innerFader.EffectiveAlpha(), 0.25f);
    EXPECT_FALSE(innerFader.EffectiveInteractable());
    // Only interactable was cleared up the tree, so blocking input is unaffected; the two flags
    // are combined independently.
    EXPECT_TRUE(innerFader.EffectiveBlocksInput());
    EXPECT_FLOAT_EQ(inner.EffectiveAlpha(), innerFader.EffectiveAlpha());
    EXPECT_EQ(inner.EffectiveInteractable(), innerFader.EffectiveInteractable());
    // A disabled fader drops out of the chain completely, taking both its alpha and its
    // interactable flag with it, which leaves 0.5 * 1.
    middleFader.SetEnabled(false);
    ui.Frames(1);
    EXPECT_FLOAT_EQ(innerFader.EffectiveAlpha(), 0.5f);
    EXPECT_TRUE(innerFader.EffectiveInteractable());
    EXPECT_FLOAT_EQ(inner.EffectiveAlpha(), 0.5f);
    EXPECT_TRUE(inner.EffectiveInteractable());
}

TEST(Canvas, RemovingTheCanvasLeavesNoElementBehindForTheHitTest) {
    UIWorld ui;
    engine::Image& panel = ui.ImageBox(ui.Root(), "Panel", {0, 0}, {500, 500});
    ui.Frames(1);
    EXPECT_EQ(ui.HitName({10, 10}), "Panel");
    // Only the canvas goes away here; the panel's object lives on and is read below. Its rectangle
    // must drop its link to the canvas, or it would be left pointing at a destroyed one.
    ui.canvas.Destroy();
    ui.Frames(1);
    EXPECT_EQ(ui.HitName({10, 10}), "");
    EXPECT_EQ(panel.Object().GetComponent<engine::UIRect>()->GetCanvas(), nullptr);
    EXPECT_TRUE(ui.router.DrawList().vertices.empty());
}
