// The UI screen follows the window's letterboxed view: at start and on every resize the window input
// reports, keeping the asked-for safe-area insets.
#include "engine/uirender/UIScreenFollower.h"
#include "engine/core/Engine.h"
#include "engine/ui/UIScreen.h"
#include "engine/window/Window.h"
#include "engine/window/WindowInput.h"

#include <gtest/gtest.h>
#include <memory>

using engine::PixelRect;
using engine::WindowEvent;
using engine::WindowEventType;

// Drives resize events through the window input and checks the size and safe-area insets the
// screen ends up with. Install sizes the screen from the starting view; after that, each Handle
// call passes a view along with its event, and the follower gives it to the screen. One test sets
// insets on the screen itself, the other sets device insets on the follower, which first takes off
// what the bars cover. Each table runs on one world, so a case starts from the state the previous
// one left.
TEST(UIScreenFollower, AResizeEventGivesTheScreenTheNewViewAndKeepsTheInsets) {
    engine::Engine world(true);
    auto& input = world.AddSystem(std::make_unique<engine::WindowInput>());
    engine::UIScreen& screen = engine::UIScreen::Install(world);
    screen.SetSafeAreaInsets({100.0f, 60.0f, 0.0f, 0.0f});
    engine::UIScreenFollower::Install(world, input, screen, PixelRect{0, 0, 720, 1280});
    EXPECT_EQ(screen.Size(), glm::vec2(720.0f, 1280.0f)) << "sized when installed";

    struct Case {
        const char* what;
        PixelRect view;
        glm::vec2 size;
        float top;
        float bottom;
    };
    // Insets that don't fit are scaled together: 100 + 60 = 160 in a height of 80 halves both, to
    // 50 and 30. The minimised view counts as 1 by 1, giving 100/160 = 0.625 and 60/160 = 0.375.
    // The last case has to follow these, as it shows the shrinking didn't overwrite the insets
    // asked for.
    const Case cases[] = {
        {"a wider window letterboxes to bars left and right", {280, 0, 720, 1280}, {720, 1280}, 100, 60},
        {"a smaller window", {0, 160, 540, 960}, {540, 960}, 100, 60},
        {"a screen too short for the insets shrinks them to fit", {0, 0, 90, 80}, {90, 80}, 50, 30},
        {"minimised", {0, 0, 0, 0}, {1, 1}, 0.625f, 0.375f},
        {"back to full size: the insets asked for return", {0, 0, 1440, 2560}, {1440, 2560}, 100, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowEvent resized;
        resized.type = WindowEventType::Resized;
        input.Handle(world, resized, c.view);
        EXPECT_EQ(screen.Size(), c.size);
        EXPECT_FLOAT_EQ(screen.Insets().top, c.top);
        EXPECT_FLOAT_EQ(screen.Insets().bottom, c.bottom);
    }

    // The key event carries a different view on purpose; the size must stay at that of the table's
    // last case.
    WindowEvent key;
    key.type = WindowEventType::KeyDown;
    input.Handle(world, key, PixelRect{0, 0, 100, 100});
    EXPECT_EQ(screen.Size(), glm::vec2(1440.0f, 2560.0f)) << "only resizes move the screen";
}

TEST(UIScreenFollower, DeviceInsetsAreAppliedOnceWhateverPartABarAroundTheViewAlreadyCovers) {
    engine::Engine world(true);
    auto& input = world.AddSystem(std::make_unique<engine::WindowInput>());
    engine::UIScreen& screen = engine::UIScreen::Install(world);
    engine::UIScreenFollower& follower =
        engine::UIScreenFollower::Install(world, input, screen, PixelRect{0, 0, 1080, 2400});
    follower.SetDeviceInsets({120.0f, 80.0f, 30.0f, 0.0f});
    struct Case {
        const char* what;
        PixelRect view;
        engine::SafeAreaInsets expected;
    };
    // Each inset loses the width of the bar on its own side, down to zero: with y = 100 the top
    // keeps 120 - 100 = 20, while the bottom's 80 is fully covered. In the landscape case x = 370
    // swallows the left 30, and top and bottom return in full since y is 0.
    const Case cases[] = {
        {"a view filling the phone keeps every inset", {0, 0, 1080, 2400}, {120, 80, 30, 0}},
        {"bars of 100 above and below", {0, 100, 1080, 2200}, {20, 0, 30, 0}},
        {"bars taller than the notch", {0, 150, 1080, 2100}, {0, 0, 30, 0}},
        {"a landscape window's side bars", {370, 0, 540, 720}, {120, 80, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowEvent resized;
        resized.type = WindowEventType::Resized;
        input.Handle(world, resized, c.view);
        const engine::SafeAreaInsets got = screen.Insets();
        EXPECT_FLOAT_EQ(got.top, c.expected.top);
        EXPECT_FLOAT_EQ(got.bottom, c.expected.bottom);
        EXPECT_FLOAT_EQ(got.left, c.expected.left);
        EXPECT_FLOAT_EQ(got.right, c.expected.right);
    }
}
