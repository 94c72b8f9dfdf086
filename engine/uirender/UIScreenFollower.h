// Keeps the UI screen the size of the window's letterboxed view: set when installed and again on every
// resize WindowInput reports, so canvases rescale and touches (view pixels) keep landing on what is drawn.
// The safe-area insets stay as they were asked for; UIScreen fits them to the new size. Peers: WindowInput
// (OnResized), UIScreen.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"

namespace engine {

class Engine;
class UIScreen;
class WindowInput;
struct PixelRect;

class UIScreenFollower : public EngineSystem {
public:
    // Adds the follower to the engine (or returns the one already there) and sizes the screen to `view`.
    static UIScreenFollower& Install(Engine& engine, WindowInput& input, UIScreen& screen,
                                     const PixelRect& view);

    UIScreenFollower(WindowInput& input, UIScreen& screen);

    // Sizes the screen to `view` (drawable pixels).
    void Follow(const PixelRect& view);
    void Shutdown(Engine& engine) override;

private:
    UIScreen& screen;
    Subscription resized;
};

} // namespace engine
