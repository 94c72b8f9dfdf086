// A pass of another layer that the Renderer draws inside its frame (the UI canvas): after every camera and
// before the renderer's own 2D list, which stays on top for developer overlays. Only the GL renderer calls
// it; the headless renderer has nothing to draw with. Register it with Renderer::AddOverlayStage and remove
// it before it goes away.
#pragma once

namespace engine {

class GlDevice;
struct PixelRect;

class OverlayStage {
public:
    virtual ~OverlayStage() = default;
    // `view` is the letterboxed view (GL pixels, origin bottom left). GlDevice::BeginExternal2D sets the
    // usual 2D state; the device keeps track of what the stage changes through it.
    virtual void DrawOverlay(GlDevice& device, const PixelRect& view) = 0;
};

} // namespace engine
