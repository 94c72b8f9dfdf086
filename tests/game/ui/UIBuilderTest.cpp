/*
 * Checks what the builder adds to plain interface objects: a minimum touch size and a readable
 * label for buttons, a fader and a place in the director's lists for views, and a scaler for
 * canvases. A frame is run before sizes and scales are read, because the layout is worked out
 * then.
 */
#include "game/ui/UIBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "tests/game/ui/UITestScene.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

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

TEST(UIBuilder, CanvasKeepsTheReferenceProportions) {
    UITestScene s;
    engine::Canvas& canvas = UIBuilder::Canvas(s.Scene(), "Wide", 3);
    s.router.Screen().SetSize({2160.0f, 1920.0f});
    s.engine.Frame();
    EXPECT_EQ(canvas.sortOrder, 3);
    // The screen is twice the reference width and exactly the reference height. Matching width
    // alone would give 2 and height alone 1; the scaler takes the geometric mean, sqrt(2 * 1).
    EXPECT_NEAR(canvas.ScaleFactor(), std::sqrt(2.0f), 1e-4f);
}
