// Keeps the UI screen the size of the window's view: set when installed and again on every resize
// WindowInput reports, so canvases rescale and touches (view pixels) keep landing on what is drawn.
// Given the device's safe-area insets (measured from the drawable's edges), it hands the screen what is left
// of them inside the view: a bar around a boxed view already keeps the UI clear of a notch by its own
// height, so the inset is applied once, never once by the bar and again inside the view. Without device
// insets the screen's own stay as they were asked for; UIScreen fits them to the new size. Peers:
// WindowInput (OnResized), UIScreen.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/ui/UIScreen.h"
#include "engine/window/Window.h"

#include <optional>

namespace engine {

class Engine;
class WindowInput;

class UIScreenFollower : public EngineSystem {
public:
    // Adds the follower to the engine (or returns the one already there) and sizes the screen to `view`.
    static UIScreenFollower& Install(Engine& engine, WindowInput& input, UIScreen& screen,
                                     const PixelRect& view);

    UIScreenFollower(WindowInput& input, UIScreen& screen);

    // Sizes the screen to `view` (drawable pixels, centred in the drawable as Window places it).
    void Follow(const PixelRect& view);
    // The device's insets in drawable pixels; the screen gets the part of each that reaches into the view,
    // now and on every resize.
    void SetDeviceInsets(SafeAreaInsets pixels);
    // The part of `device` insets that reaches into `view`, a rectangle centred in the drawable.
    static SafeAreaInsets InsideView(SafeAreaInsets device, const PixelRect& view);
    void Shutdown(Engine& engine) override;

private:
    UIScreen& screen;
    Subscription resized;
    std::optional<SafeAreaInsets> deviceInsets;
    PixelRect lastView;
};

} // namespace engine
