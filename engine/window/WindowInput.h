// Feeds the window's events into the engine at the start of every frame: fingers (the desktop mouse arrives
// as finger 0) into TouchInput in view pixels, key presses into Keyboard, a close into a quit. Pausing (focus
// lost, minimised, sent to the background) lifts every finger and is reported, so the app can stop stepping
// the game and save. Added before TouchInput so that a finger reported here is delivered in the same frame.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"

namespace engine {

class Window;
class TouchInput;
class Keyboard;

class WindowInput : public EngineSystem {
public:
    explicit WindowInput(Window& window) : window(window) {}

    void BeginFrame(Engine& engine) override;
    // Reads every waiting event now (the app calls this itself while the game is paused).
    void Poll(Engine& engine);
    bool Paused() const { return paused; }

    Event<> OnPause;
    Event<> OnResume;

private:
    Window& window;
    bool paused = false;
};

} // namespace engine
