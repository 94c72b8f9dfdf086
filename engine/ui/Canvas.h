// The root of a UI tree. It maps the screen into canvas units through its scaler, so layouts are authored
// once for a reference resolution and keep their proportions on every screen; canvases draw in sort order
// (higher on top). Canvas space has its origin at the bottom-left corner of the screen, x right, y up, in
// canvas units; the transforms of the tree below live in that space, so a UI element's Transform position is
// its pivot in canvas units. Hooks: OnCreate (gives the object its UIRect when it has none),
// OnActivate/OnDeactivate (joins and leaves the PointerRouter's list of canvases). The canvas object's own
// transform is owned by the canvas (the UI pass sets it each frame); keep it a root object of its scene. A
// canvas below another canvas is an ordinary part of the outer one.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {

class Scene;
class UIRect;

class Canvas : public Component {
public:
    // Expand: the largest scale at which the reference resolution still fits the screen both ways, so the
    // canvas is never smaller than the reference and a screen of another shape only adds room (above and
    // below on a tall phone, at the sides on a wide one).
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, Expand };

    int sortOrder = 0; // canvases with higher values draw over lower ones and are hit first
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080.0f, 1920.0f}; // canvas units that a screen of this many pixels shows
    // 0 matches the width, 1 the height; between, the blend is logarithmic so that a screen twice as wide and
    // half as tall as the reference keeps scale 1 at 0.5.
    float matchWidthOrHeight = 0.0f;
    float constantScale = 1.0f; // pixels per canvas unit with ConstantPixelSize

    // A root object named `name` with a Canvas and its UIRect.
    static Canvas& Create(Scene& scene, std::string name);

    // Pixels per canvas unit for a screen of `screen` pixels (the scaler's formula, for tests and tools).
    static float ComputeScaleFactor(glm::vec2 screen, glm::vec2 reference, float match);

    // As of the last UI pass.
    float ScaleFactor() const { return scaleFactor; }
    // The screen in canvas units.
    glm::vec2 Size() const { return size; }
    glm::vec2 ScreenSize() const { return screenSize; }
    // Canvas units (origin bottom left, y up) to screen pixels (origin top left, y down) and back.
    glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) const;
    glm::vec2 ScreenToCanvas(glm::vec2 pixels) const;
    // The root rectangle (the canvas object's UIRect); null only if someone removed it.
    UIRect* Rect() const;

    // Called by the UI pass with the current screen size.
    void UpdateScale(glm::vec2 screenPixels);

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    float scaleFactor = 1.0f;
    glm::vec2 size{1080.0f, 1920.0f};
    glm::vec2 screenSize{1080.0f, 1920.0f};
};

} // namespace engine
