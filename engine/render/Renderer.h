// Draws the scene after the late per-frame step (AfterLateFrame): every active camera in depth order, each
// with its opaque surfaces sorted by queue, shader and material (few state changes), then its transparent
// ones (particle systems and trails among them, one draw each) from back to front with alpha blending.
// Anything wholly outside a camera's view is skipped. Then the overlay stages of other layers draw (the UI
// canvas), then the cameras marked to draw over them. At the end of the frame (EndFrame) it writes a
// requested screenshot from the back buffer and swaps. The headless form runs the same collection, sorting,
// batching and statistics with no GL at all. Reads Camera, MeshRenderer, ParticleSystem, TrailRenderer and
// DirectionalLight components; owns the shader library, the global shader values, the default particle and
// trail materials and the GL device.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Mesh.h"
#include "engine/render/OverlayStage.h"
#include "engine/render/RenderStats.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/ShaderWarmup.h"
#include "engine/window/Window.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Camera;
class DirectionalLight;
class GlDevice;
class Material;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class PixelImage;
class SceneObject;
class TrailRenderer;
struct ShaderSource;

struct RenderSettings {
    glm::vec4 ambientColor{0.42f, 0.45f, 0.52f, 1.0f};
    // Fog towards the camera's horizon colour between these view depths; off when end <= start.
    float fogStart = 120.0f;
    float fogEnd = 320.0f;
    // What fills the drawable around a view narrower or wider than the window: from the top down, a
    // gradient from `backdropTop` to `backdropHorizon` over the upper `backdropHorizonAt` of the height,
    // then `backdropGround`. Black until someone sets it.
    glm::vec4 backdropTop{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 backdropHorizon{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 backdropGround{0.0f, 0.0f, 0.0f, 1.0f};
    float backdropHorizonAt = 0.55f;
    // A renderer with a far mesh draws it where its bounding sphere's radius is under this many pixels
    // of the view's height on screen; at that size the missing sides cannot be told apart.
    float farMeshPixels = 12.0f;
};

class Renderer : public EngineSystem {
public:
    // Draws into the window's context. The window must outlive the renderer's GL use: the engine's shutdown
    // releases it (Shutdown), so destroy the engine before the window.
    static std::unique_ptr<Renderer> CreateForWindow(Window& window);
    // No window and no GL: for --headless and tests. `viewSize` stands in for the drawable.
    static std::unique_ptr<Renderer> CreateNull(glm::ivec2 viewSize = {720, 1280});
    ~Renderer() override;

    bool IsNull() const { return device == nullptr; }
    ShaderGlobals& Globals() { return globals; }
    const ShaderGlobals& Globals() const { return globals; }
    ShaderLibrary& Shaders() { return library; }
    RenderSettings settings;

    // Draws every camera now. AfterLateFrame calls it; tests may too.
    void Render(Engine& engine);
    // Writes a requested screenshot, then swaps. EndFrame calls it unless auto-present is off.
    void Present();
    void SetAutoPresent(bool on) { autoPresent = on; }
    // Waits until the GPU has drawn everything submitted (frame timing in benchmarks); nothing when headless.
    void Finish() const;

    // Writes the next presented frame (letterbox bars included) to a PNG at `path`. The headless renderer
    // has no picture: it logs a warning and writes nothing.
    void RequestScreenshot(std::string path);
    bool ScreenshotPending() const { return !screenshotPath.empty(); }
    // The drawable as drawn so far this frame, rows from the top. False for the headless renderer.
    bool ReadPixels(PixelImage& out) const;
    // Draws only what lies under `root` (active renderers, particles and trails) as `camera` sees it into an
    // offscreen picture of `size` pixels, now, and reads it back with its alpha; the window's picture is not
    // touched. For pictures made once and kept (icons). False for the headless renderer or when no picture
    // of that size can be made.
    bool RenderToImage(Engine& engine, Camera& camera, const SceneObject& root, glm::ivec2 size,
                       PixelImage& out);

    // The window's context was replaced (Window::RecreateContext): every GPU copy of the old one is gone.
    // The device is made again, the shaders are rebuilt over the next frames (or at once by BuildAllShaders),
    // meshes and textures, the font atlas among them, are uploaded again from their CPU copies on first
    // draw, and the overlay stages make their buffers again. Nothing for the headless renderer.
    void ContextReplaced();

    // Builds every shader of the library for this context; returns the names that failed (always empty
    // for the headless renderer).
    std::vector<std::string> BuildAllShaders();
    // Whether some shader of the library has no program. Each drawn frame builds one after it is drawn, so
    // the loading bar's frames build them all and a level's frames find every program there.
    bool ShadersPending() const { return shadersPending; }
    // Once every program is built, each drawn frame then readies one of their first-draw states in the driver
    // (ShaderWarmup), drawing nothing.
    const ShaderWarmup& Warmup() const { return warmup; }

    // Passes of other layers drawn after the cameras and before the cameras marked to draw over them, in the
    // order added. The stage must be removed before it goes away; the headless renderer never calls it.
    void AddOverlayStage(OverlayStage& stage);
    void RemoveOverlayStage(OverlayStage& stage);
    // What particle systems and trails without a material of their own are drawn with.
    const std::shared_ptr<Material>& DefaultParticleMaterial() const { return particleMaterial; }
    const std::shared_ptr<Material>& DefaultTrailMaterial() const { return trailMaterial; }

    const RenderStats& Stats() const { return stats; }
    glm::ivec2 DrawableSize() const;
    // The view inside the drawable (GL pixels, origin bottom left).
    PixelRect View() const;

    void AfterLateFrame(Engine& engine) override { Render(engine); }
    void EndFrame(Engine&) override {
        if (autoPresent) Present();
    }
    void Shutdown(Engine&) override;

private:
    // One draw: a mesh renderer, a particle system or a trail.
    struct DrawItem {
        MeshRenderer* renderer = nullptr;
        const std::shared_ptr<Mesh>* mesh = nullptr; // the renderer's mesh or its far twin
        ParticleSystem* particles = nullptr;
        TrailRenderer* trail = nullptr;
        Material* material = nullptr;
        const ShaderSource* shader = nullptr;
        const glm::mat4* model = nullptr;
        float depth = 0.0f; // view depth of the bounds' centre
        int order = 0;      // place in the camera's collection, which breaks ties between equal depths
    };
    // What the draw order compares, copied out of an item so a comparison reads one small record; `item`
    // is the item's index in its list.
    struct SortKey {
        std::uintptr_t shader = 0;
        std::uintptr_t material = 0;
        std::uintptr_t mesh = 0;
        int queue = 0;
        float depth = 0.0f;
        int order = 0;
        std::uint32_t item = 0;
    };
    // One list's keys and the order the camera drew it in last time, which seeds this frame's sort.
    struct DrawOrder {
        std::vector<SortKey> keys;
        std::vector<std::uint32_t> placed;
        std::vector<std::uint32_t> unplaced;
        std::vector<SortKey> seeded;
        std::size_t lastCount = 0;
    };
    // A camera's two lists. A few cameras keep theirs; one more takes the place of the longest unused.
    struct CameraOrders {
        const Camera* camera = nullptr;
        std::uint64_t lastUse = 0;
        DrawOrder opaque;
        DrawOrder transparent;
    };
    static constexpr std::size_t KEPT_CAMERA_ORDERS = 4;

    Renderer(Window* window, glm::ivec2 nullSize);
    void DrawCamera(Engine& engine, Camera& camera);
    const ShaderSource* ShaderFor(const Material& material);
    bool MeshUsable(const Mesh& mesh);
    // Fills `order.keys` for `items` and sorts them by `before`, starting from the order `camera` drew the
    // same renderers in last time: between frames it barely changes, so the sort is close to one pass.
    CameraOrders& OrdersFor(const Camera& camera);
    template <typename Before>
    void SortItems(const std::vector<DrawItem>& items, DrawOrder& order, const Camera& camera, Before before);
    // Draws `items` in the order of `keys`; with `mergeCopies`, neighbours that share mesh and material go
    // in one draw.
    void Submit(const std::vector<DrawItem>& items, const std::vector<SortKey>& keys, bool mergeCopies);
    // Whether copies drawn with this shader can share one draw.
    bool Instances(const ShaderSource* shader);
    void SubmitStream(const DrawItem& item);

    Window* window;
    glm::ivec2 nullSize;
    ShaderLibrary library;
    ShaderGlobals globals;
    std::unique_ptr<GlDevice> device;
    RenderStats stats;
    std::string screenshotPath;
    bool autoPresent = true;
    bool shadersPending = true;
    ShaderWarmup warmup;
    std::vector<Camera*> cameras;
    std::vector<DirectionalLight*> frameLights;
    std::vector<MeshRenderer*> frameRenderers;
    std::vector<ParticleSystem*> frameParticles;
    std::vector<TrailRenderer*> frameTrails;
    // The model matrix of what is built in world space (particles and trails).
    static constexpr glm::mat4 IDENTITY{1.0f};
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;
    std::array<CameraOrders, KEPT_CAMERA_ORDERS> cameraOrders;
    std::uint64_t orderUses = 0;
    // This camera's shader answers by material, a small table indexed by the material's address.
    static constexpr std::size_t SHADER_MEMO_SIZE = 64;
    std::array<std::pair<const Material*, const ShaderSource*>, SHADER_MEMO_SIZE> shaderMemo{};
    std::set<std::string, std::less<>> reportedShaders;
    std::unordered_map<const Mesh*, std::uint64_t> reportedMeshes;
    const ShaderSource* lastShader = nullptr;
    const Material* lastMaterial = nullptr;
    bool materialBound = false;
    // The camera being drawn, for quads that face it.
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 cameraRight{1.0f, 0.0f, 0.0f};
    glm::vec3 cameraUp{0.0f, 1.0f, 0.0f};
    std::shared_ptr<Material> particleMaterial;
    std::shared_ptr<Material> trailMaterial;
    std::vector<MeshVertex> streamVertices;
    std::vector<std::uint32_t> streamIndices;
    std::vector<std::uint32_t> quadIndices;
    std::vector<OverlayStage*> overlayStages;
    // Where DrawCamera draws instead of the letterboxed view while RenderToImage runs.
    const PixelRect* targetView = nullptr;
    std::vector<InstanceTransform> instances;
    std::vector<std::pair<const ShaderSource*, bool>> instancingShaders; // this frame's answers of Instances
};

} // namespace engine
