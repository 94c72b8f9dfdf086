/*
 * Keeps a UI screen matched to the window's view. Install and each reported resize end in Follow,
 * which sets the size and refits any device insets; SetDeviceInsets reruns it on the remembered
 * view, so a view must have been followed first.
 */
#include "engine/uirender/UIScreenFollower.h"

#include "engine/core/Engine.h"
#include "engine/ui/UIScreen.h"
#include "engine/window/Window.h"
#include "engine/window/WindowInput.h"

#include <algorithm>
#include <memory>

namespace engine {

UIScreenFollower& UIScreenFollower::Install(Engine& engine, WindowInput& input, UIScreen& screen,
                                            const PixelRect& view) {
    // A repeated call keeps the follower's first input and screen; only the view is applied.
    UIScreenFollower* follower = engine.GetSystem<UIScreenFollower>();
    if (!follower) follower = &engine.AddSystem(std::make_unique<UIScreenFollower>(input, screen));
    follower->Follow(view);
    return *follower;
}

UIScreenFollower::UIScreenFollower(WindowInput& input, UIScreen& uiScreen) : screen(uiScreen) {
    resized = input.OnResized.Subscribe([this](const PixelRect& view) { Follow(view); });
}

void UIScreenFollower::Follow(const PixelRect& view) {
    lastView = view;
    screen.SetSize({static_cast<float>(view.width), static_cast<float>(view.height)});
    // Always computed from the stored raw insets, so repeated resizes never subtract a bar twice.
    if (deviceInsets) screen.SetSafeAreaInsets(InsideView(*deviceInsets, view));
}

void UIScreenFollower::SetDeviceInsets(SafeAreaInsets pixels) {
    deviceInsets = pixels;
    Follow(lastView);
}

SafeAreaInsets UIScreenFollower::InsideView(SafeAreaInsets device, const PixelRect& view) {
    // A centred view has bars of the same size on opposite sides.
    const auto bar = [](int offset) { return static_cast<float>(std::max(0, offset)); };
    // With view.y = 60, a top inset of 100 leaves 40, and one of 50 leaves 0.
    return {std::max(0.0f, device.top - bar(view.y)), std::max(0.0f, device.bottom - bar(view.y)),
            std::max(0.0f, device.left - bar(view.x)), std::max(0.0f, device.right - bar(view.x))};
}

void UIScreenFollower::Shutdown(Engine&) {
    resized.Reset();
}

} // namespace engine
