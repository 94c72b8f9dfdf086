// The screen the UI is laid out on: its size in pixels and the safe-area insets (notch, rounded corners, home
// bar) in pixels. The application sets both at start-up and whenever the window or the insets change;
// canvases read them in the UI pass. Until the application says otherwise the screen is the default 720x1280
// window.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/ui/Bounds2.h"

#include <glm/glm.hpp>

namespace engine {

class Engine;

struct SafeAreaInsets {
    float top = 0.0f; // pixels
    float bottom = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    bool operator==(const SafeAreaInsets&) const = default;
};

class UIScreen : public EngineSystem {
public:
    // Adds the system to the engine (or returns the one already there).
    static UIScreen& Install(Engine& engine);

    // Sizes below one pixel (a minimised window) are taken as one pixel, so scale maths never divides by
    // zero.
    void SetSize(glm::vec2 pixels);
    glm::vec2 Size() const { return size; }

    // Negative insets count as 0; insets that together exceed the screen are scaled down to fit it, so the
    // safe area is never inverted.
    void SetSafeAreaInsets(SafeAreaInsets pixels);
    SafeAreaInsets Insets() const { return insets; }
    // The safe area in pixels, origin top left.
    Bounds2 SafeArea() const;

private:
    void FitInsets();

    glm::vec2 size{720.0f, 1280.0f};
    SafeAreaInsets requested;
    SafeAreaInsets insets;
};

} // namespace engine
