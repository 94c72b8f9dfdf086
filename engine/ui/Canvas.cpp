/*
 * Turns a screen size into a scale and a canvas size, and converts points between the two spaces.
 * UpdateScale stores the values both conversions read, so until it runs after a resize they answer
 * for the old screen.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UIRect.h"

#include <algorithm>
#include <cmath>

namespace engine {

Canvas& Canvas::Create(Scene& scene, std::string name) {
    SceneObject& object = scene.CreateObject(std::move(name));
    // Added before the Canvas so that OnCreate finds it and adds no second one.
    object.AddComponent<UIRect>();
    return object.AddComponent<Canvas>();
}

float Canvas::ComputeScaleFactor(glm::vec2 screen, glm::vec2 reference, float match) {
    // Written as a negated test so that NaN sizes also fall back to 1, as zero and negative ones
    // do, before the divisions and logarithms.
    if (!(screen.x > 0.0f && screen.y > 0.0f && reference.x > 0.0f && reference.y > 0.0f)) return 1.0f;
    const float t = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.0f;
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    return std::exp2(logWidth + (logHeight - logWidth) * t);
}

void Canvas::UpdateScale(glm::vec2 screenPixels) {
    screenSize = screenPixels;
    if (scaleMode == ScaleMode::ScaleWithScreenSize)
        scaleFactor = ComputeScaleFactor(screenPixels, referenceResolution, matchWidthOrHeight);
    else if (scaleMode == ScaleMode::Expand)
        scaleFactor = std::min(ComputeScaleFactor(screenPixels, referenceResolution, 0.0f),
                               ComputeScaleFactor(screenPixels, referenceResolution, 1.0f));
    else
        scaleFactor = constantScale > 0.0f && std::isfinite(constantScale) ? constantScale : 1.0f;
    // With Expand, a 1080x2400 screen and a 1080x1920 reference give min(1, 1.25) = 1, so the
    // canvas is 1080x2400 units.
    size = screenPixels / scaleFactor;
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 p) const {
    return {p.x * scaleFactor, screenSize.y - p.y * scaleFactor};
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 p) const {
    // The flip comes before the division because screenSize is in pixels.
    return {p.x / scaleFactor, (screenSize.y - p.y) / scaleFactor};
}

UIRect* Canvas::Rect() const {
    return Object().GetComponent<UIRect>();
}

void Canvas::OnCreate() {
    if (!Object().GetComponent<UIRect>()) Object().AddComponent<UIRect>();
}

void Canvas::OnActivate() {
    // The router is optional; without one the canvas is simply not registered.
    if (auto* router = GetEngine().GetSystem<PointerRouter>()) router->AddCanvas(*this);
}

void Canvas::OnDeactivate() {
    if (auto* router = GetEngine().GetSystem<PointerRouter>()) router->RemoveCanvas(*this);
}

} // namespace engine
