// The window's letterbox and its translation of SDL events into the app's queue. Events are injected with
// SDL_PushEvent, which the offscreen driver delivers as they are.
#include "engine/window/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <vector>

using engine::PixelRect;
using engine::Window;
using engine::WindowEvent;
using engine::WindowEventType;

// Letterbox keeps the largest rectangle of the given width-to-height ratio and splits the rest
// evenly. For 1280x1280 at 9:16 the full height fits, the width is 1280 * 9 / 16 = 720, and the
// 560 pixels left over put x at 280. For 1920x1080 the width of 607.5 comes out as 608, so x is
// 656. An aspect of 0 fills the area, and an empty area gives an empty rectangle.
TEST(WindowLetterbox, FitsTheReferenceAspectCentredInTheDrawable) {
    struct Case {
        const char* what;
        glm::ivec2 area;
        float aspect;
        PixelRect expected;
    };
    const Case cases[] = {
        {"exact portrait", {720, 1280}, 9.0f / 16.0f, {0, 0, 720, 1280}},
        {"high-DPI portrait", {1440, 2560}, 9.0f / 16.0f, {0, 0, 1440, 2560}},
        {"too wide: bars left and right", {1280, 1280}, 9.0f / 16.0f, {280, 0, 720, 1280}},
        {"too tall: bars top and bottom", {720, 1600}, 9.0f / 16.0f, {0, 160, 720, 1280}},
        {"landscape desktop", {1920, 1080}, 9.0f / 16.0f, {656, 0, 608, 1080}},
        {"no reference: fill", {300, 200}, 0.0f, {0, 0, 300, 200}},
        {"minimised", {0, 0}, 9.0f / 16.0f, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PixelRect r = Window::Letterbox(c.area, c.aspect);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
    }
}

// Fit takes a range of ratios where Letterbox takes one. An area inside the range is used whole,
// and one outside it is cut to the bound it has passed, with the strip centred.
TEST(WindowFit, FillsEveryPortraitShapeInRangeAndBoxesTheRestToTheNearerBound) {
    struct Case {
        const char* what;
        glm::ivec2 area;
        PixelRect expected;
    };
    // Both bounds are width over height, so the smaller number is the taller shape: about 0.409
    // and 0.75. 1080x2640 and 1536x2048 lie exactly on them and must still fill. 900x2400 is
    // 0.375, below the lower bound, so its height is cut to 900 * 22 / 9 = 2200 with 100 pixels at
    // each end.
    const float narrowest = 9.0f / 22.0f;
    const float widest = 3.0f / 4.0f;
    const Case cases[] = {
        {"9:16 fills", {720, 1280}, {0, 0, 720, 1280}},
        {"tall 9:20 fills", {1080, 2400}, {0, 0, 1080, 2400}},
        {"9:22 fills", {1080, 2640}, {0, 0, 1080, 2640}},
        {"3:4 fills", {1536, 2048}, {0, 0, 1536, 2048}},
        {"landscape: a 3:4 strip, centred", {1280, 720}, {370, 0, 540, 720}},
        {"square: a 3:4 strip", {1000, 1000}, {125, 0, 750, 1000}},
        {"taller than 9:22: boxed top and bottom", {900, 2400}, {0, 100, 900, 2200}},
        {"minimised", {0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PixelRect r = Window::Fit(c.area, narrowest, widest);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
    }
    // A bound of 0 sets no limit. With the 3:4 bound this area would be cut to 225 pixels wide.
    const PixelRect open = Window::Fit({1920, 300}, 0.0f, 0.0f);
    EXPECT_EQ(open.width, 1920) << "open bounds fill any shape";
}

namespace {

class WindowEvents : public ::testing::Test {
protected:
    // Runs before each test, so each starts with its own window and its own pause and quit state.
    // The 200x200 size is what the positions expected below are worked out from.
    void SetUp() override {
        engine::WindowSettings s;
        s.width = 200;
        s.height = 200;
        s.hidden = true;
        s.vsync = false;
        window = Window::Create(s);
        // A fatal failure in SetUp keeps GoogleTest from running the test body, which would
        // otherwise use a null window.
        ASSERT_NE(window, nullptr) << "no window: this test needs SDL_VIDEODRIVER=offscreen or an X server";
        // Events left from creating the window are taken off here, because the tests compare exact
        // counts and sequences.
        WindowEvent e;
        while (window->PollEvent(e)) {
        }
    }

    // Empties the queue and keeps the order of arrival. Translation happens inside PollEvent, so
    // pushed events have no effect on the window's state until this runs.
    std::vector<WindowEvent> Drain() {
        std::vector<WindowEvent> out;
        WindowEvent e;
        while (window->PollEvent(e))
            out.push_back(e);
        return out;
    }

    // Carries the id of the fixture's window, as a real SDL window event would. The payload fields
    // stay zero, which is enough for focus and minimise events.
    void PushWindowEvent(Uint8 which) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window->Handle());
        e.window.event = which;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<Window> window;
};

} // namespace

TEST_F(WindowEvents, FingersArriveWithIdAndWindowAndViewPositions) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 3;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    SDL_PushEvent(&e);
    // SDL_PushEvent copies the event, so the same variable can be changed and pushed again. The
    // finger id and y carry over from the press.
    e.type = SDL_FINGERUP;
    e.tfinger.x = 0.3f;
    SDL_PushEvent(&e);
    const std::vector<WindowEvent> events = Drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, WindowEventType::FingerDown);
    EXPECT_EQ(events[0].fingerId, 3);
    EXPECT_FLOAT_EQ(events[0].x, 0.5f);
    EXPECT_FLOAT_EQ(events[0].y, 0.25f);
    // The square window boxes a 3:4 view 150 pixels wide from x = 25.
    EXPECT_NEAR(events[0].viewX, (100.0f - 25) / 150, 1e-4f);
    EXPECT_NEAR(events[0].viewY, 0.25f, 1e-3f);
    EXPECT_EQ(events[1].type, WindowEventType::FingerUp);
    // x = 0.3 is pixel 60 of 200, which is 35 pixels into the view, so viewX is 35 / 150, about
    // 0.233.
    EXPECT_NEAR(events[1].viewX, (0.3f * 200 - 25) / 150, 1e-4f);
}

TEST_F(WindowEvents, MouseMirrorsOfTouchesAreDroppedAndTheDesktopMouseIsMarked) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    // SDL marks mouse events it makes up from touches with this id. The same touch already arrives
    // as a finger event.
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&e);
    e.button.which = 0;
    // Mouse events carry pixels while fingers carry fractions, so (100, 50) in a 200x200 window
    // must come out as (0.5, 0.25).
    e.button.x = 100;
    e.button.y = 50;
    SDL_PushEvent(&e);
    e.button.button = SDL_BUTTON_RIGHT;
    SDL_PushEvent(&e);
    const std::vector<WindowEvent> events = Drain();
    ASSERT_EQ(events.size(), 2u) << "the touch mirror must not count as a second tap";
    EXPECT_EQ(events[0].type, WindowEventType::MouseDown);
    EXPECT_EQ(events[0].button, 1);
    EXPECT_TRUE(events[0].alsoFinger) << "the left button also arrives as finger 0";
    EXPECT_FLOAT_EQ(events[0].x, 0.5f);
    EXPECT_FLOAT_EQ(events[0].y, 0.25f);
    EXPECT_FALSE(events[1].alsoFinger);
}

TEST_F(WindowEvents, KeysFocusAndQuit) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_e;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    // Losing focus pauses at once, and minimising while already paused adds no second Pause.
    // Regaining focus is not enough to resume, since the window is still minimised; Resume follows
    // Restored.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    // Clears the key fields, because SDL_Event is a union and the quit event would otherwise carry
    // leftovers.
    e = {};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);

    std::vector<WindowEventType> types;
    bool sawE = false;
    for (const WindowEvent& ev : Drain()) {
        types.push_back(ev.type);
        sawE = sawE || (ev.type == WindowEventType::KeyDown && ev.key == SDLK_e);
    }
    EXPECT_TRUE(sawE);
    // One pause for the whole spell away, one resume when both reasons are gone.
    const std::vector<WindowEventType> expected = {
        WindowEventType::KeyDown,  WindowEventType::KeyUp,     WindowEventType::FocusLost,
        WindowEventType::Pause,    WindowEventType::Minimized, WindowEventType::FocusGained,
        WindowEventType::Restored, WindowEventType::Resume,    WindowEventType::Quit};
    EXPECT_EQ(types, expected);
    EXPECT_TRUE(window->QuitRequested());
    EXPECT_FALSE(window->IsPaused());
}

TEST_F(WindowEvents, AResizeIsReportedOnceAndMovesTheView) {
    SDL_SetWindowSize(window->Handle(), 160, 400);
    std::vector<WindowEvent> resized;
    for (const WindowEvent& e : Drain())
        if (e.type == WindowEventType::Resized) resized.push_back(e);
    // However many SDL events one size change raises, the app must see a single Resized.
    ASSERT_EQ(resized.size(), 1u);
    EXPECT_EQ(resized[0].width, 160);
    EXPECT_EQ(resized[0].height, 400);
    EXPECT_EQ(window->Size(), glm::ivec2(160, 400));
    // Now taller than 9:22: thin bars above and below.
    const PixelRect view = window->View();
    EXPECT_EQ(view.x, 0);
    EXPECT_EQ(view.width, 160);
    // 160 * 22 / 9 is 391.1, so the view is 391 high. The 9 pixels left over are odd, and half of
    // them, 4.5, is cut to 4 above the view.
    EXPECT_EQ(view.height, 391);
    EXPECT_EQ(view.y, 4);
}

TEST_F(WindowEvents, TheContextIsTheOneAskedFor) {
    EXPECT_FALSE(window->GlVersion().empty());
    // The drawable matches the window's size here, so one window unit is one pixel and the pixel
    // sums in the other tests hold.
    EXPECT_EQ(window->DrawableSize(), glm::ivec2(200, 200));
    EXPECT_FALSE(window->IsGles());
}

TEST_F(WindowEvents, ThePhonesLifeCycleArrivesAsPauseResumeLowMemoryAndQuit) {
    // The order matters: Resume is expected because the window was paused by the first event, and
    // termination comes last and must also set the quit flag.
    for (const Uint32 type :
         {SDL_APP_WILLENTERBACKGROUND, SDL_APP_LOWMEMORY, SDL_APP_DIDENTERFOREGROUND, SDL_APP_TERMINATING}) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
    std::vector<WindowEventType> types;
    for (const WindowEvent& ev : Drain())
        types.push_back(ev.type);
    const std::vector<WindowEventType> expected = {WindowEventType::Pause, WindowEventType::LowMemory,
                                                   WindowEventType::Resume, WindowEventType::Quit};
    EXPECT_EQ(types, expected);
    EXPECT_TRUE(window->QuitRequested());
}

TEST_F(WindowEvents, ControllerButtonsArriveWithTheirButton) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    SDL_PushEvent(&e);
    // The button set for the press stays in place for the release.
    e.type = SDL_CONTROLLERBUTTONUP;
    SDL_PushEvent(&e);
    const std::vector<WindowEvent> events = Drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, WindowEventType::ControllerButtonDown);
    EXPECT_EQ(events[0].button, SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(events[1].type, WindowEventType::ControllerButtonUp);
}
