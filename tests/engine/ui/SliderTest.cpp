/*
 * Checks how a slider turns a finger position into a value and the value into the fill and handle
 * rectangles. A press or drag along the track gives a fraction, which direction, range and
 * rounding turn into the value; a change is reported through OnValueChanged, and the rectangles
 * follow in the layout pass. The scene runs one frame at the end of its constructor, so tests can
 * touch at once.
 */
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UIWorld.h"

#include <cmath>
#include <gtest/gtest.h>

using engine::Slider;
using uitest::ExpectBounds;
using uitest::UIWorld;

namespace {
// A 1000-wide slider from x = 40 to 1040 with a fill and a handle; its track is the slider itself.
struct SliderScene {
    // Members depend on those declared above them, so this order matters.
    UIWorld ui;
    engine::Image& back = ui.ImageBox(ui.Root(), "Slider", {40, 500}, {1000, 100});
    Slider& slider = back.Object().AddComponent<Slider>();
    engine::UIRect& fill = engine::UIRect::Create(back.Object(), "Fill");
    engine::UIRect& handle = engine::UIRect::Create(back.Object(), "Handle");
    std::vector<float> values;
    // The callback captures this, so a scene has to stay where it was built; values is declared
    // first so that it exists before the callback can run.
    engine::Subscription sub = slider.OnValueChanged.Subscribe([this](float v) { values.push_back(v); });

    SliderScene() {
        fill.FillParent();
        // The fill lies over the track, and without this it could catch touches meant for the
        // slider.
        fill.Object().AddComponent<engine::Image>().raycastTarget = false;
        handle.SetAnchors({0, 0}, {0, 1});
        // The handle is 40 wide and, through its anchors, as high as the slider.
        handle.sizeDelta = {40, 0};
        slider.fillRect = &fill;
        slider.handleRect = &handle;
        slider.maxValue = 10;
        ui.Frames(1);
    }
    // Turns a fraction of the track into a canvas x; 0.31 becomes 350.
    float X(float fraction) const { return 40 + 1000 * fraction; }
};
} // namespace

TEST(Slider, PressingAndDraggingSetTheValue) {
    SliderScene s;
    s.slider.wholeNumbers = true;
    s.ui.Down({s.X(0.31f), 550});
    EXPECT_EQ(s.slider.Value(), 3);
    s.ui.MoveTo({s.X(0.5f), 560});  // past the drag threshold
    s.ui.MoveTo({s.X(0.72f), 700}); // off the slider vertically: the drag still follows
    EXPECT_EQ(s.slider.Value(), 7);
    // Past the end the fraction stops at 1, so the value is 10. Lifting at the same spot adds no
    // further entry to values.
    s.ui.MoveTo({s.X(1.4f), 550});
    s.ui.Up({s.X(1.4f), 550});
    EXPECT_EQ(s.slider.Value(), 10);
    EXPECT_EQ(s.values, (std::vector<float>{3, 5, 7, 10}));
    // The fill spans to the value and the handle is centred on it.
    ExpectBounds(s.fill.CanvasBounds(), {40, 500}, {1040, 600});
    // 2.5 rounds up to 3, which puts the fill's end and the handle's centre at 40 + 300 = 340.
    s.slider.SetValue(2.5f);
    s.ui.Frames(1);
    EXPECT_EQ(s.slider.Value(), 3) << "whole numbers round";
    ExpectBounds(s.fill.CanvasBounds(), {40, 500}, {340, 600});
    ExpectBounds(s.handle.CanvasBounds(), {320, 500}, {360, 600});
}

TEST(Slider, ReversedVerticalAndRangeEdgeCases) {
    SliderScene s;
    // The fraction is mirrored: a tap at 0.25 gives 0.75 of 10, and the fill grows from the right
    // edge, starting at x = 290.
    s.slider.direction = Slider::Direction::RightToLeft;
    s.ui.Tap({s.X(0.25f), 550});
    EXPECT_NEAR(s.slider.Value(), 7.5f, 1e-4f);
    ExpectBounds(s.fill.CanvasBounds(), {290, 500}, {1040, 600});
    // The old 7.5 is below the new minimum, and Value() reflects that at once, without a frame.
    s.slider.minValue = 8;
    EXPECT_EQ(s.slider.Value(), 8) << "a narrowed range clamps the value";
    s.slider.maxValue = 8;
    // An empty range would mean dividing by zero, so the fraction is defined as 0.
    EXPECT_EQ(s.slider.NormalizedValue(), 0.0f);
    // NaN fails ordinary comparisons and could slip through a clamp; it must not become the value.
    s.slider.SetValue(std::nanf(""));
    EXPECT_EQ(s.slider.Value(), 8);
}

TEST(Slider, DoesNothingWhenNotInteractable) {
    SliderScene s;
    s.slider.interactable = false;
    s.ui.Down({s.X(0.5f), 550});
    s.ui.MoveTo({s.X(0.9f), 550});
    s.ui.Up({s.X(0.9f), 550});
    EXPECT_EQ(s.slider.Value(), 0);
    EXPECT_TRUE(s.values.empty());
}
