// Puts the UI canvas on screen. Each frame, inside the Renderer's frame (as an overlay stage: after the 3D
// cameras, before the cameras marked to draw over it and the present), it uploads the PointerRouter's
// UIDrawList into vertex and index buffers kept from frame to frame and draws each run with one call: the
// run's texture from the UI texture table (none: white), the scissor of its clip (UI pixels, origin top left,
// turned into GL pixels of the view), straight alpha blending, no depth and no culling. Its
// "UICanvas" shader implements the draw list's contract (UIDrawList.h) in GLSL for GL 3.3 core and GLES 3.0:
// solid, sprite, glyph and distance-field glyph shades, rounded corners and radial fills with a one-pixel
// anti-aliased edge. It owns the texture table, the font metrics and the sprite atlas it hands to the
// router. The headless renderer never calls an overlay stage, so there this draws nothing. The list's last
// plain opaque quad over the whole screen (UIDrawList::cover, a screen's or a dialog's backdrop) is drawn as
// a clear, and nothing it hides is drawn: not the quads before it, nor the cameras under the overlays.
// Once the renderer has built every program, each look's program not drawn with yet is readied, one a
// frame, by a draw with an empty scissor box: a screen's first use of a look then costs no compile.
//
// Install it after the PointerRouter, so the router has built the frame's list when the renderer draws.
// Shutdown releases the GL objects (the window's context is still current then) and unhooks the pass from
// the renderer and the router. Peers: PointerRouter (DrawList, SetFontMetrics, SetSpriteAtlas), Renderer
// (AddOverlayStage, Shaders), GlDevice.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/render/OverlayStage.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/ui/UIDrawList.h"
#include "engine/uirender/UIFontMetrics.h"
#include "engine/uirender/UISpriteAtlas.h"
#include "engine/uirender/UITextureTable.h"

#include <cstddef>
#include <vector>

namespace engine {

class Engine;
class PointerRouter;
class Renderer;
class Shader;
class Texture;

class UIRenderPass : public EngineSystem, public OverlayStage {
public:
    static constexpr const char* SHADER_NAME = "UICanvas";
    // The programs of the other looks (UILook): text, shapes with radial fills, square shapes.
    static constexpr const char* TEXT_SHADER_NAME = "UICanvas/Text";
    static constexpr const char* PLAIN_SHADER_NAME = "UICanvas/Plain";
    static constexpr const char* RADIAL_SHADER_NAME = "UICanvas/Radial";

    // What the last drawn frame cost.
    struct FrameStats {
        int runs = 0;      // runs in the draw list
        int drawCalls = 0; // one per run that had something inside its scissor
        int quads = 0;
    };

    // Adds the pass to the engine (or returns the one already there): registers its shader in the
    // renderer's library, hooks it into the renderer's overlay stages and gives the router its font metrics
    // (measuring like the monospace stand-in until a font is added) and sprite atlas.
    static UIRenderPass& Install(Engine& engine, PointerRouter& router, Renderer& renderer);

    UIRenderPass(PointerRouter& router, Renderer& renderer);
    UIRenderPass(const UIRenderPass&) = delete;
    UIRenderPass& operator=(const UIRenderPass&) = delete;

    UITextureTable& Textures() { return textures; }
    UIFontMetrics& Fonts() { return fonts; }
    UISpriteAtlas& Sprites() { return sprites; }
    const FrameStats& LastFrame() const { return last; }
    // Whether the program of `look` has been drawn with in this context: a driver that compiles a variant
    // on a program's first draw has done so.
    bool LookReadied(UILook look) const { return (readiedLooks & LookBit(look)) != 0; }

    // The program the pass draws quads of `look` with, as the renderer's library holds it, and its name.
    static ShaderSource CanvasShader(UILook look = UILook::Shapes);
    static const char* ShaderName(UILook look);

    void DrawOverlay(GlDevice& device, const PixelRect& view) override;
    bool HidesWorld() const override;
    void ContextReplaced() override;
    void Shutdown(Engine& engine) override;

private:
    static unsigned LookBit(UILook look) { return 1u << static_cast<unsigned>(look); }
    // The next look's program not drawn with yet (counted as readied from now on), or null.
    Shader* NextLookToReady(GlDevice& device);
    void CreateBuffers(GlDevice& device);
    void Upload(const UIDrawList& list);
    const std::shared_ptr<Texture>& TextureFor(int id);

    PointerRouter* router;
    Renderer* renderer;
    UITextureTable textures;
    UIFontMetrics fonts{textures};
    UISpriteAtlas sprites{textures};
    unsigned vao = 0, vbo = 0, ibo = 0;
    std::size_t vertexCapacity = 0, indexCapacity = 0; // bytes
    std::vector<int> reportedTextures;
    FrameStats last;
    unsigned readiedLooks = 0;         // LookBit of each look drawn with in this context
    bool shapesProgramMissing = false; // the last frame found no usable shapes program
};

} // namespace engine
