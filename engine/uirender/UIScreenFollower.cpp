/*
 * Passes the view's size to the UI screen through Follow, called once by Install and then by the
 * resize subscription.
 */
#include "engine/uirender/UIScreenFollower.h"

#include "engine/core/Engine.h"
#include "engine/ui/UIScreen.h"
#include "engine/window/Window.h"
#include "engine/window/WindowInput.h"

#include <memory>

namespace engine {

UIScreenFollower& UIScreenFollower::Install(Engine& engine, WindowInput& input, UIScreen& screen,
                                            const PixelRect& view) {
    UIScreenFollower* follower = engine.GetSystem<UIScreenFollower>();
    // An existing follower keeps its original input and screen; only the view is applied.
    if (!follower) follower = &engine.AddSystem(std::make_unique<UIScreenFollower>(input, screen));
    follower->Follow(view);
    return *follower;
}

UIScreenFollower::UIScreenFollower(WindowInput& input, UIScreen& uiScreen) : screen(uiScreen) {
    // The handler captures this, so Shutdown drops the subscription.
    resized = input.OnResized.Subscribe([this](const PixelRect& view) { Follow(view); });
}

void UIScreenFollower::Follow(const PixelRect& view) {
    // The view's offset is left out.
    screen.SetSize({static_cast<float>(view.width), static_cast<float>(view.height)});
}

void UIScreenFollower::Shutdown(Engine&) {
    resized.Reset();
}

} // namespace engine
