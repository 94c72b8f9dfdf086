// A pass of another layer that the Renderer draws inside its frame (the UI canvas): after the cameras and
// before the cameras marked to draw over it (Camera::overOverlays). Only the GL renderer calls it; the
// headless renderer has nothing to draw with. Register it with Renderer::AddOverlayStage and remove it before
// it goes away.
#pragma once

namespace engine {

class GlDevice;
struct PixelRect;

class OverlayStage {
public:
    virtual ~OverlayStage() = default;
    // `view` is the letterboxed view (GL pixels, origin bottom left). GlDevice::Begin2D sets the 2D
    // state; the device keeps track of what the stage changes through it.
    virtual void DrawOverlay(GlDevice& device, const PixelRect& view) = 0;
    // True when this frame's overlay covers the whole view with opaque pixels: the cameras under the
    // overlays are then not drawn at all.
    virtual bool HidesWorld() const { return false; }
    // The context was replaced and every GL object the stage made went with it: it forgets them (without
    // deleting) and makes them again on its next draw.
    virtual void ContextReplaced() {}
};

} // namespace engine
