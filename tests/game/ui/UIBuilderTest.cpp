#include "game/ui/UIBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/ui/UIButtonScaleAnim.h"
#include "tests/game/ui/UITestScene.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <optional>

using game::UIBuilder;
using uitest::UITestScene;

namespace {
// Empty types are enough here: the builder is told by template argument which class to create.
struct Bar : game::UIHeader {};
struct Screen : game::UIPanel {};
struct Dialog : game::UIPopup {};
} // namespace

TEST(UIBuilder, ButtonsAreRoundedThumbSizedAndLabelledInHighContrast) {
    UITestScene s;
    engine::Button& button = UIBuilder::RoundedButton(s.canvas.Object(), "Tiny", "GO", {60, 300});
    s.engine.Frame();
    const auto* rect = button.Object().GetComponent<engine::UIRect>();
    // The requested width of 60 is raised to the minimum, while the height of 300 is above it and
    // stays.
    EXPECT_FLOAT_EQ(rect->Size().x, UIBuilder::MIN_TOUCH_TARGET);
    EXPECT_FLOAT_EQ(rect->Size().y, 300.0f);
    const auto* image = button.Object().GetComponent<engine::Image>();
    EXPECT_GT(image->cornerRadius, 0.0f);
    const auto* label = button.Object().GetComponentInChildren<engine::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "GO");
    EXPECT_GT(label->outlineWidth, 0.0f);
    EXPECT_FALSE(label->raycastTarget);
    // The label does not stop the button from being pressed.
    EXPECT_EQ(s.router.HitTest(UITestScene::Px({540, 960})), rect);
}

TEST(UIBuilder, ViewsGetAFaderAndJoinTheirList) {
    testsupport::LogCapture capture;
    UITestScene s;
    game::UIDirector& director = s.AddDirector();
    Screen& screen = UIBuilder::Panel<Screen>(director, s.canvas.Object(), "Screen");
    Dialog& dialog = UIBuilder::Popup<Dialog>(director, s.canvas.Object(), "Dialog");
    Bar& bar =
        UIBuilder::Header<Bar>(director, game::UIDirector::HeaderLocation::RIGHT, s.canvas.Object(), "Bar");
    // ALL names no single list to join, so the header is reported as an error and none of the
    // three lists gets it.
    UIBuilder::Header<Bar>(director, game::UIDirector::HeaderLocation::ALL, s.canvas.Object(), "Nowhere");
    EXPECT_NE(screen.Object().GetComponent<engine::GroupFader>(), nullptr);
    EXPECT_EQ(director.panels, std::vector<game::UIPanel*>{&screen});
    EXPECT_EQ(director.popups, std::vector<game::UIPopup*>{&dialog});
    EXPECT_EQ(director.headersRight, std::vector<game::UIHeader*>{&bar});
    EXPECT_TRUE(director.headersLeft.empty() && director.headersCenter.empty());
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "Nowhere"), 1);
    s.engine.Frame();
    // Full screen.
    EXPECT_FLOAT_EQ(screen.Object().GetComponent<engine::UIRect>()->Size().y, 1920.0f);
}

TEST(UIBuilder, CanvasHoldsTheWholeReferenceOnAnyShape) {
    struct Case {
        glm::vec2 screen;
        float scale;
    };
    const Case cases[] = {
        {{2160, 1920}, 1.0f}, {{1080, 2640}, 1.0f}, {{720, 1280}, 2.0f / 3.0f}, {{1440, 3200}, 4.0f / 3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        UITestScene s;
        engine::Canvas& canvas = UIBuilder::Canvas(s.Scene(), "Any", 3);
        s.router.Screen().SetSize(c.screen);
        s.engine.Frame();
        EXPECT_EQ(canvas.sortOrder, 3);
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
        EXPECT_GE(canvas.Size().x, 1080.0f - 0.01f);
        EXPECT_GE(canvas.Size().y, 1920.0f - 0.01f);
    }
}

TEST(UIBuilder, PinPutsThePivotPointOfTheElementOnTheAnchorPoint) {
    struct Case {
        glm::vec2 anchor;
        glm::vec2 offset;
        std::optional<glm::vec2> pivot; // none: the anchor's own point
        glm::vec2 expectedMin;          // canvas units, 200x100 element in the 1080x1920 canvas
    };
    const Case cases[] = {
        {{1.0f, 1.0f}, {-48.0f, -48.0f}, std::nullopt, {832.0f, 1772.0f}},
        {{0.0f, 0.0f}, {10.0f, 20.0f}, std::nullopt, {10.0f, 20.0f}},
        {{0.5f, 0.0f}, {0.0f, 150.0f}, glm::vec2(0.5f), {440.0f, 100.0f}},
        {{0.5f, 0.5f}, {-60.0f, 0.0f}, glm::vec2(0.0f, 0.5f), {480.0f, 910.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor.x << "," << c.anchor.y);
        UITestScene s;
        engine::UIRect& rect = engine::UIRect::Create(s.canvas.Object(), "Pinned");
        rect.sizeDelta = {200.0f, 100.0f};
        if (c.pivot)
            UIBuilder::Pin(rect, c.anchor, c.offset, *c.pivot);
        else
            UIBuilder::Pin(rect, c.anchor, c.offset);
        s.engine.Frame();
        EXPECT_NEAR(rect.CanvasBounds().min.x, c.expectedMin.x, 1e-3f);
        EXPECT_NEAR(rect.CanvasBounds().min.y, c.expectedMin.y, 1e-3f);
    }
}

TEST(UIBuilder, AHeldButtonScalesApartFromTheHolderThatPopsIt) {
    UITestScene s;
    const UIBuilder::HeldButton held = UIBuilder::ButtonInHolder(
        s.canvas.Object(), "GoPop", "Go", "GO", {600.0f, 200.0f}, 90.0f, UIBuilder::ACCENT_COLOR);
    s.engine.Frame();
    EXPECT_EQ(held.holder.Object().name, "GoPop");
    ASSERT_EQ(held.holder.Object().Children().size(), 1u);
    EXPECT_EQ(held.holder.Object().Children().front(), &held.button.Object());
    EXPECT_EQ(UIBuilder::RectOf(held.button).Size(), held.holder.Size());
    // The press animation is on the button only; the holder is left to the screen's pop.
    EXPECT_NE(held.button.Object().GetComponent<game::UIButtonScaleAnim>(), nullptr);
    EXPECT_EQ(held.holder.Object().GetComponent<game::UIButtonScaleAnim>(), nullptr);
    EXPECT_EQ(held.button.Object().GetComponent<engine::Image>()->color, UIBuilder::ACCENT_COLOR);
    EXPECT_FLOAT_EQ(held.button.Object().GetComponentInChildren<engine::Text>()->maxSize, 90.0f);
    EXPECT_EQ(s.router.HitTest(UITestScene::Px({540, 960})), &UIBuilder::RectOf(held.button));
}

TEST(UIBuilder, FittedLabelsShrinkOnOneLineAndTakeNoTouches) {
    UITestScene s;
    engine::Text& label = UIBuilder::FittedLabel(s.canvas.Object(), "Title", "LEVEL 12", {400, 100}, 120.0f);
    EXPECT_TRUE(label.autoFit);
    EXPECT_FALSE(label.wrap);
    EXPECT_FLOAT_EQ(label.maxSize, 120.0f);
    EXPECT_FLOAT_EQ(label.minSize, 48.0f);
    EXPECT_GT(label.outlineWidth, 0.0f);
    s.engine.Frame();
    EXPECT_EQ(s.router.HitTest(UITestScene::Px({540, 960})), nullptr);
}

TEST(UIBuilder, BarsStartEmptyInsideTheirTrackAndOnlyBackdropsTakeTouches) {
    UITestScene s;
    engine::Image& backdrop = UIBuilder::Backdrop(s.canvas.Object(), "Backdrop", {0, 0, 0, 0.5f});
    const UIBuilder::BarParts bar = UIBuilder::FillBar(backdrop.Object(), "Track", "Fill", {600, 60},
                                                       UIBuilder::PANEL_COLOR, UIBuilder::ACCENT_COLOR, 8.0f);
    s.engine.Frame();
    EXPECT_FLOAT_EQ(bar.fill.FillAmount(), 0.0f);
    EXPECT_EQ(bar.fill.fillMethod, engine::Image::FillMethod::Horizontal);
    EXPECT_EQ(UIBuilder::RectOf(bar.fill).Size(), glm::vec2(584.0f, 44.0f));
    EXPECT_FLOAT_EQ(bar.track.cornerRadius, 30.0f);
    EXPECT_FLOAT_EQ(bar.fill.cornerRadius, 22.0f);
    EXPECT_EQ(UIBuilder::RectOf(backdrop).Size(), glm::vec2(1080.0f, 1920.0f));
    // A touch on the bar lands on the backdrop behind it.
    EXPECT_EQ(s.router.HitTest(UITestScene::Px({540, 960})), &UIBuilder::RectOf(backdrop));
}
