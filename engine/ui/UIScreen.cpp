/*
 * Holds the screen size and the insets in force, kept apart from those requested. Both setters
 * refit a fresh copy of the request, so their order does not matter and insets shrunk by a small
 * window return in full when it grows.
 */
#include "engine/ui/UIScreen.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {

namespace {
float Sane(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

// Shrinks a pair of opposite insets so they never add up to more than the extent between them.
void FitPair(float& a, float& b, float extent) {
    a = std::max(0.0f, Sane(a));
    b = std::max(0.0f, Sane(b));
    if (a + b > extent && a + b > 0.0f) {
        // Scaling keeps the pair's ratio: 30 and 90 in an extent of 60 become 15 and 45.
        const float k = extent / (a + b);
        a *= k;
        b *= k;
    }
}
} // namespace

UIScreen& UIScreen::Install(Engine& engine) {
    if (auto* existing = engine.GetSystem<UIScreen>()) return *existing;
    return engine.AddSystem(std::make_unique<UIScreen>());
}

void UIScreen::SetSize(glm::vec2 pixels) {
    size = {std::max(1.0f, Sane(pixels.x)), std::max(1.0f, Sane(pixels.y))};
    FitInsets();
}

void UIScreen::SetSafeAreaInsets(SafeAreaInsets pixels) {
    requested = pixels;
    FitInsets();
}

void UIScreen::FitInsets() {
    insets = requested;
    FitPair(insets.top, insets.bottom, size.y);
    FitPair(insets.left, insets.right, size.x);
}

Bounds2 UIScreen::SafeArea() const {
    return {{insets.left, insets.top}, {size.x - insets.right, size.y - insets.bottom}};
}

} // namespace engine
