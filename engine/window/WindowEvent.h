// One platform event as the application's main loop reads it from the Window's queue. Plain data; no SDL
// types, so game code and tests can build events without SDL headers (key codes are SDL key codes).
#pragma once

#include <cstdint>

namespace engine {

enum class WindowEventType {
    Quit,      // window closed, SIGINT/SIGTERM, or the system asked the app to terminate
    FocusLost, // keyboard focus left the window
    FocusGained,
    Minimized,
    Restored,
    Pause,     // the app should pause: focus lost, minimised or sent to the background
    Resume,    // the reasons for Pause are gone
    LowMemory, // the system is short of memory and may end the app soon
    Resized,   // width/height: new window size; the drawable and view rectangle are already updated
    KeyDown,   // key: an SDL key code; repeat: held-key repetition
    KeyUp,
    FingerDown, // fingerId, x/y and viewX/viewY
    FingerMotion,
    FingerUp,
    MouseDown, // button (1 left, 2 middle, 3 right), x/y and viewX/viewY
    MouseUp,
    MouseMotion,
    MouseWheel,           // wheelY: positive away from the user
    ControllerButtonDown, // button: an SDL game-controller button
    ControllerButtonUp,
};

struct WindowEvent {
    WindowEventType type = WindowEventType::Quit;
    // Key events.
    std::int32_t key = 0;
    bool repeat = false;
    // Finger events: a finger keeps its id from down to up. The mouse, when it stands in for a finger, is 0.
    std::int64_t fingerId = 0;
    // Mouse and game-controller button events.
    int button = 0;
    float wheelY = 0.0f;
    // Mouse button events that the platform also reports as finger events (the desktop mouse as finger 0):
    // gameplay and UI must act on the finger event only, or every tap counts twice.
    bool alsoFinger = false;
    // Pointer position normalised to the window, 0..1, origin top left.
    float x = 0.0f;
    float y = 0.0f;
    // The same position normalised to the letterboxed view, origin top left; outside 0..1 over the bars.
    float viewX = 0.0f;
    float viewY = 0.0f;
    // Resized: the new window size in screen coordinates.
    int width = 0;
    int height = 0;
};

} // namespace engine
