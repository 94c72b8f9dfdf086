// The desktop's own controls through the real input path (the window's events into WindowInput, the touch
// input, the UI's pointer router and the boat's finger binding): the space bar and a game controller's main
// button hold like a finger on the river, and the controller's back buttons are the back key.
#include "engine/ui/Button.h"
#include "engine/window/Window.h"
#include "engine/window/WindowInput.h"
#include "game/ui/screens/MainMenu.h"
#include "tests/game/ui/screens/ScreensTestWorlds.h"

#include <SDL.h>
#include <gtest/gtest.h>

using engine::WindowEvent;
using engine::WindowEventType;
using engine::WindowInput;
using screenstest::ScreensWorld;

namespace {

// The game's canvas in ScreensWorld is 1080x1920; the window's view is the same size.
constexpr engine::PixelRect VIEW{0, 0, 1080, 1920};

// Sets just the type and the key; the other fields keep what a default-constructed event gives
// them.
WindowEvent Key(WindowEventType type, int key) {
    WindowEvent e;
    e.type = type;
    e.key = key;
    return e;
}

WindowEvent ControllerButton(WindowEventType type, int button) {
    WindowEvent e;
    e.type = type;
    e.button = button;
    return e;
}

// One control as a matched press and release: both events name the same key or button, so that
// letting go ends the very hold the press began.
struct HoldControl {
    const char* name;
    WindowEvent down;
    WindowEvent up;
};

const HoldControl HOLD_CONTROLS[] = {
    {"space bar", Key(WindowEventType::KeyDown, SDLK_SPACE), Key(WindowEventType::KeyUp, SDLK_SPACE)},
    {"controller's main button",
     ControllerButton(WindowEventType::ControllerButtonDown, SDL_CONTROLLER_BUTTON_A),
     ControllerButton(WindowEventType::ControllerButtonUp, SDL_CONTROLLER_BUTTON_A)},
};

} // namespace

TEST(DesktopControls, TheSpaceBarAndTheControllerButtonHoldLikeAFingerOnTheRiver) {
    // Each control gets a world and an input of its own, so a hold or a hidden menu left over from
    // the first cannot make the second pass.
    for (const HoldControl& control : HOLD_CONTROLS) {
        SCOPED_TRACE(control.name);
        ScreensWorld world(1);
        world.StartWorld();
        ASSERT_TRUE(world.Menu().IsVisible());
        WindowInput input;
        // Handled before the frame runs, because the expectation is that this same frame already
        // drives the boat, with no further one in between.
        input.Handle(world.engine, control.down, VIEW);
        world.Frames(1);
        EXPECT_TRUE(world.boat->accelerating) << "the hold drives the boat in the frame it lands";
        EXPECT_FALSE(world.Menu().IsVisible()) << "and leaves the menu, as a finger on the river does";
        world.Frames(30);
        EXPECT_TRUE(world.boat->accelerating) << "held: the boat keeps driving";
        input.Handle(world.engine, control.up, VIEW);
        world.Frames(1);
        EXPECT_FALSE(world.boat->accelerating) << "let go: the boat coasts";
    }
}

TEST(DesktopControls, AHeldKeyPressesNoButtonEvenWhereOneLies) {
    ScreensWorld world(1);
    world.StartWorld();
    int clicks = 0;
    auto counted = world.Menu().playButton->OnClick.Subscribe([&] { ++clicks; });
    const glm::vec2 play = screenstest::ScreenCenter(world.Menu().playButton->Object());
    // The finger is placed by its id instead of through a key event: a key press lands where the
    // river is free, as the test above shows, and could not be aimed at the button.
    world.touch.Hold(WindowInput::KEY_FINGER_ID, play);
    world.Frames(1);
    EXPECT_FALSE(world.boat->accelerating) << "over a button it is over UI, as a finger there would be";
    // Let go on the same button it went down on, which from an ordinary finger would be a click.
    // None may come here, so the id makes the difference.
    world.touch.Release(WindowInput::KEY_FINGER_ID, play);
    world.Frames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(world.Menu().IsVisible());
}

TEST(DesktopControls, TheControllerBackButtonsAreTheBackKey) {
    for (const int button : {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_BACK}) {
        SCOPED_TRACE(button);
        ScreensWorld world(1);
        world.StartWorld();
        WindowInput input;
        input.Handle(world.engine, ControllerButton(WindowEventType::ControllerButtonDown, button), VIEW);
        world.Frames(1);
        // Asked after exactly one frame, while the press is still new. IsDown after the release
        // then shows that the back key does not stay held.
        EXPECT_TRUE(world.keys.WasPressed(SDLK_AC_BACK));
        input.Handle(world.engine, ControllerButton(WindowEventType::ControllerButtonUp, button), VIEW);
        world.Frames(1);
        EXPECT_FALSE(world.keys.IsDown(SDLK_AC_BACK));
    }
}

TEST(PhoneLifeCycle, GoingToTheBackgroundLiftsTheHeldFingerAndComingBackResumesWhereItWas) {
    ScreensWorld world(1, 60.0f);
    world.StartWorld();
    WindowInput input;
    int pauses = 0;
    auto paused = input.OnPause.Subscribe([&] { ++pauses; });
    // The middle of the canvas: 1080 / 2 and 1920 / 2.
    world.Hold({540.0f, 960.0f});
    world.Seconds(0.5f);
    ASSERT_TRUE(world.boat->accelerating);
    WindowEvent away;
    away.type = WindowEventType::Pause;
    input.Handle(world.engine, away, VIEW);
    world.Frames(1);
    EXPECT_EQ(pauses, 1);
    EXPECT_TRUE(input.Paused());
    EXPECT_FALSE(world.boat->accelerating) << "the finger is lifted: the boat coasts, as if let go";
    // The test never lifts the finger itself, so the empty count has to come from handling the
    // pause.
    EXPECT_EQ(world.touch.FingerCount(), 0);
    // Frames go on being stepped while paused, which gives the boat time to coast to rest. The
    // position is compared exactly after the resume, so it must be still by then.
    world.Seconds(2.0f);
    const glm::vec3 stopped = world.BoatPosition();
    const float fraction = world.FinishFraction();

    WindowEvent back;
    back.type = WindowEventType::Resume;
    input.Handle(world.engine, back, VIEW);
    world.Frames(1);
    EXPECT_FALSE(input.Paused());
    EXPECT_FALSE(world.boat->accelerating) << "nothing drives until a finger lands again";
    EXPECT_EQ(world.BoatPosition(), stopped);
    EXPECT_EQ(world.FinishFraction(), fraction) << "the same level, at the same place";
    EXPECT_TRUE(world.Play().IsVisible());
    world.Hold({540.0f, 960.0f});
    world.Frames(1);
    EXPECT_TRUE(world.boat->accelerating);
}
