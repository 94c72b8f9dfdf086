/*
 * Drains the window's event queue and hands each event to the touch and keyboard systems, to the
 * engine, or to listeners through the On... events. Poll pairs each event with the current view
 * and Handle does the routing, so Handle can also be fed without a window. The space bar and
 * controller button A become held fingers under ids of their own, so both can be down beside real
 * touches.
 */
#include "engine/window/WindowInput.h"

#include "engine/core/Engine.h"
#include "engine/input/Keyboard.h"
#include "engine/input/TouchInput.h"
#include "engine/window/Window.h"

#include <SDL.h>

namespace engine {

void WindowInput::BeginFrame(Engine& engine) {
    Poll(engine);
}

void WindowInput::Poll(Engine& engine) {
    if (!window) return;
    // The view is read after each event is taken: taking one may read SDL's queue, and a resize there
    // changes the view.
    for (WindowEvent e; window->PollEvent(e);)
        Handle(engine, e, window->View());
}

void WindowInput::Handle(Engine& engine, const WindowEvent& e, const PixelRect& view) {
    TouchInput* touch = engine.GetSystem<TouchInput>();
    Keyboard* keys = engine.GetSystem<Keyboard>();
    // Pixels from the view's own top left corner, so view.x and view.y are not added: 0.5 across a
    // view 540 wide is 270. Over a bar the result falls below 0 or past the view's size.
    const glm::vec2 at{e.viewX * static_cast<float>(view.width), e.viewY * static_cast<float>(view.height)};
    const int finger = static_cast<int>(e.fingerId);
    const glm::vec2 holdPoint{HOLD_POINT_X * static_cast<float>(view.width),
                              HOLD_POINT_Y * static_cast<float>(view.height)};
    switch (e.type) {
    case WindowEventType::Quit:
        engine.Quit();
        break;
    case WindowEventType::Pause:
        paused = true;
        // Lifted before OnPause is raised. The up event of a finger or key may never arrive while
        // the app is away, which would leave it held.
        if (touch) touch->ReleaseAll();
        if (keys) keys->ReleaseAll();
        OnPause.Raise();
        break;
    case WindowEventType::Resume:
        paused = false;
        OnResume.Raise();
        break;
    case WindowEventType::LowMemory:
        OnLowMemory.Raise();
        break;
    case WindowEventType::Resized:
        // The view is passed on, not the event's width and height, which are in screen coordinates
        // and include the bars.
        OnResized.Raise(view);
        break;
    case WindowEventType::KeyDown:
        if (keys && !e.repeat) keys->Press(e.key);
        if (touch && !e.repeat && e.key == SDLK_SPACE) touch->Hold(KEY_FINGER_ID, holdPoint);
        break;
    case WindowEventType::KeyUp:
        if (keys) keys->Release(e.key);
        if (touch && e.key == SDLK_SPACE) touch->Release(KEY_FINGER_ID, holdPoint);
        break;
    case WindowEventType::ControllerButtonDown:
        if (touch && e.button == SDL_CONTROLLER_BUTTON_A) touch->Hold(CONTROLLER_FINGER_ID, holdPoint);
        if (keys && (e.button == SDL_CONTROLLER_BUTTON_B || e.button == SDL_CONTROLLER_BUTTON_BACK))
            keys->Press(SDLK_AC_BACK);
        break;
    case WindowEventType::ControllerButtonUp:
        if (touch && e.button == SDL_CONTROLLER_BUTTON_A) touch->Release(CONTROLLER_FINGER_ID, holdPoint);
        if (keys && (e.button == SDL_CONTROLLER_BUTTON_B || e.button == SDL_CONTROLLER_BUTTON_BACK))
            keys->Release(SDLK_AC_BACK);
        break;
    case WindowEventType::FingerDown:
        if (touch) touch->Press(finger, at);
        break;
    case WindowEventType::FingerMotion:
        if (touch) touch->Move(finger, at);
        break;
    case WindowEventType::FingerUp:
        if (touch) touch->Release(finger, at);
        break;
    // Focus, minimise and restore events also end here, as Pause and Resume sum them up.
    default:
        // Mouse events that also arrive as finger 0 are taken from the finger events only.
        break;
    }
}

} // namespace engine
