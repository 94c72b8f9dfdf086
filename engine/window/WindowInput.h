// Feeds the window's events into the engine at the start of every frame: fingers (the desktop mouse arrives
// as finger 0) into TouchInput in view pixels, key presses into Keyboard, a close into a quit. Pausing (focus
// lost, minimised, sent to the background) lifts every finger and is reported, so the app can stop stepping
// the game and save; a resize is reported with the new view, so the UI screen can follow it.
// Added before TouchInput so that a finger reported here is delivered in the same frame.
// Desktop controls: the space bar and a game controller's main button hold like a finger at the hold point
// (on the river, below the boat); they drive the game but press no UI element. The controller's back and
// B buttons are the back key (SDLK_AC_BACK, as a phone's back button arrives).
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/window/WindowEvent.h"

namespace engine {

class Window;
class TouchInput;
class Keyboard;
struct PixelRect;

class WindowInput : public EngineSystem {
public:
    // The fingers that the space bar and the controller's main button hold, apart from any touch's id.
    static constexpr int KEY_FINGER_ID = 100000;
    static constexpr int CONTROLLER_FINGER_ID = 100001;
    // Where a held key touches, normalised to the view from its top left.
    static constexpr float HOLD_POINT_X = 0.5f;
    static constexpr float HOLD_POINT_Y = 0.6f;

    explicit WindowInput(Window& window) : window(&window) {}
    // No window: nothing is polled, and events arrive only through Handle (tests, recorded input).
    WindowInput() = default;

    void BeginFrame(Engine& engine) override;
    // Reads every waiting event now (the app calls this itself while the game is paused).
    void Poll(Engine& engine);
    // Hands one event on as Poll does. `view` is the view at the time (drawable pixels): finger
    // positions are scaled to it, and a resize reports it.
    void Handle(Engine& engine, const WindowEvent& event, const PixelRect& view);
    bool Paused() const { return paused; }

    Event<> OnPause;
    Event<> OnResume;
    // The system is short of memory: whatever must not be lost is saved now, for the app may be ended
    // without another word.
    Event<> OnLowMemory;
    // The window changed size; the argument is the new view.
    Event<const PixelRect&> OnResized;

private:
    Window* window = nullptr;
    bool paused = false;
};

} // namespace engine
