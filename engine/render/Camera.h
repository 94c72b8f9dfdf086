// A view of the scene drawn by the Renderer after the late per-frame step. The camera looks along its
// transform's +Z with +Y up and +X to the right (left-handed); its projection maps that frame to GL's clip
// space. Cameras draw in increasing `depth`, each into its viewport rectangle of the letterboxed view, and
// only objects whose layer is in `cullingMask`; cameras marked `overOverlays` draw after the UI canvas. No
// hooks of its own; the Renderer reads it every frame.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

class Camera : public Component {
public:
    enum class Projection { Perspective, Orthographic };
    // Sky: the gradient from skyBottomColor to skyTopColor; Color: backgroundColor; DepthOnly: keep the
    // colour of cameras drawn before; Nothing: keep colour and depth.
    enum class ClearMode { Sky, Color, DepthOnly, Nothing };

    Projection projection = Projection::Perspective;
    float fieldOfView = 60.0f; // vertical, degrees
    // A view narrower than this width/height keeps the horizontal extent a view of this aspect has: its
    // vertical field of view (and orthographic height) grows instead, so a tall phone sees more above and
    // below, never less to the sides. 0 keeps the vertical field of view on every shape.
    float keepWidthBelowAspect = 0.0f;
    float orthographicSize = 5.0f; // half the view height in world units
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    ClearMode clearMode = ClearMode::Sky;
    glm::vec4 backgroundColor{0.2f, 0.3f, 0.45f, 1.0f};
    glm::vec4 skyTopColor{0.36f, 0.62f, 0.92f, 1.0f};
    glm::vec4 skyBottomColor{0.78f, 0.9f, 0.98f, 1.0f};
    unsigned cullingMask = ~0u; // bit i: layer i is drawn
    float depth = 0.0f;         // lower draws first
    // Drawn after the overlay stages (the UI canvas) instead of before them, so what it shows lies over the
    // interface (screen-space effects that fly across the screens); still in `depth` order among its kind.
    bool overOverlays = false;
    // x, y, width, height as fractions of the view, origin bottom left.
    glm::vec4 viewportRect{0.0f, 0.0f, 1.0f, 1.0f};

    // World to camera space (+Z ahead). Scale on the transform is ignored.
    glm::mat4 ViewMatrix() const;
    // Camera space to GL clip space for a view of width/height `aspect`.
    glm::mat4 ProjectionMatrix(float aspect) const;
    glm::mat4 ProjectionMatrix() const { return ProjectionMatrix(aspect); }

    // The vertical field of view (degrees) a view of width/height `aspect` is drawn with.
    float FieldOfViewFor(float aspect) const;

    // Width over height of the last viewport drawn (9:16 until the first frame).
    float Aspect() const { return aspect; }
    void SetAspect(float value) { aspect = value > 0.0f ? value : aspect; }

    // A world point as (x, y) fractions of the camera's viewport (origin bottom left) and z the depth ahead
    // of the camera in world units; z < 0 lies behind it.
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    // The inverse: the world point at viewport fractions (x, y) and z world units ahead of the camera.
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
    // The colour fog fades to: the horizon colour under a sky, else the background colour.
    glm::vec4 HorizonColor() const { return clearMode == ClearMode::Sky ? skyBottomColor : backgroundColor; }

private:
    float aspect = 9.0f / 16.0f;
};

} // namespace engine
