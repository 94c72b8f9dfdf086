// The GL side of the Renderer: builds shaders for the context's dialect, keeps meshes and textures on the
// GPU (uploaded on first use, re-uploaded into the same buffers after a change, released when their owner is
// gone), binds materials and issues draws with as few state changes as the sorted order allows. Needs the
// window's context current for its whole life; the Renderer owns it and drops it at engine shutdown.
#pragma once

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/window/Window.h"

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class PixelImage;
class ShaderGlobals;
class ShaderLibrary;
class Texture;
struct ShaderSource;

// Everything a camera's draws share.
struct CameraPass {
    PixelRect rect;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    Camera::ClearMode clearMode = Camera::ClearMode::Sky;
    glm::vec4 background{0.0f};
    glm::vec4 skyTop{0.0f};
    glm::vec4 skyBottom{0.0f};
    glm::vec4 fogColor{0.0f};
    glm::vec2 fog{0.0f}; // start and end depth
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};
    glm::vec3 lightColor{0.0f};
    glm::vec3 ambient{0.0f};
    float time = 0.0f;
};

// One copy of a mesh in an instanced draw: its model matrix and the normal matrix that goes with it.
struct InstanceTransform {
    glm::mat4 model{1.0f};
    glm::mat3 normal{1.0f};
};

class GlDevice {
public:
    GlDevice(Shader::Dialect dialect, const ShaderLibrary& library, const ShaderGlobals& globals);
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;
    ~GlDevice();

    Shader::Dialect GetDialect() const { return dialect; }

    // Clears the whole drawable black (the letterbox bars) and resets the render state.
    void BeginFrame(glm::ivec2 drawableSize);
    struct Backdrop {
        glm::vec4 top;
        glm::vec4 horizon;
        glm::vec4 ground;
        float horizonAt; // share of the height, from the top, where the ground begins
    };
    // Fills the whole drawable with the backdrop (bands of a few scissored clears; the views drawn next
    // cover their own rectangles), leaving the scissor test off.
    void FillBackdrop(glm::ivec2 drawableSize, const Backdrop& backdrop);
    // Viewport and scissor to the camera's rectangle, then its clear.
    void BeginCamera(const CameraPass& pass);
    // The camera's sky gradient behind what is drawn so far; call after the opaque surfaces.
    void DrawSky();
    // The material's shader (the fallback when it is unknown or failed), its properties and render state.
    // False when not even the fallback can draw.
    bool BindMaterial(const Material& material);
    void Draw(const std::shared_ptr<Mesh>& mesh, const glm::mat4& model);
    // Every copy of `mesh` in one draw with the bound material, when its shader takes the model matrix per
    // instance (the engine's common vertex step); otherwise one draw each. Returns the draws issued. The
    // instance data goes into a buffer written in place each frame, grown only when a frame needs more.
    int DrawInstanced(const std::shared_ptr<Mesh>& mesh, std::span<const InstanceTransform> instances);
    // Whether the bound material's shader draws many instances at once.
    bool BoundShaderInstances() const { return current && current->instancedModel; }
    // Geometry made on the CPU every frame (particles, trails), in world space, drawn with the bound
    // material. The vertices are appended to a stream buffer that is renewed each frame and only grows.
    void DrawStream(std::span<const MeshVertex> vertices, std::span<const std::uint32_t> indices);

    // For overlay stages of other layers (the UI canvas), which keep their own vertex buffers: the 2D state
    // over `view` (its viewport, scissor on and cut to it, no depth, straight alpha blending, no culling)
    // with `shader` in use. False when the shader is not usable. The calls below go through the device, so
    // its own draws find the state they expect afterwards.
    bool Begin2D(const PixelRect& view, Shader& shader);
    // Binds a vertex array the caller made (0: none).
    void BindVertexArray(unsigned vao);
    // Binds `texture` to unit 0, uploading it on first use or after a change; null binds plain white.
    void BindTexture(const std::shared_ptr<Texture>& texture);
    // The scissor box in GL pixels (origin bottom left); the scissor test stays on through a 2D pass.
    void SetScissor(const PixelRect& rect) { Scissor(rect); }
    // Releases GPU copies whose owners are gone; logs the first GL error of the frame, if any.
    void EndFrame();
    // Blocks until the GPU has finished every command so far (benchmarks).
    void Finish() const;
    // The drawable as drawn so far (call before the swap), rows from the top.
    bool ReadPixels(glm::ivec2 drawableSize, PixelImage& out) const;

    // The built shader of that name, rebuilt when the library changed it; null when it is unknown. A shader
    // that failed to build is returned as it is (invalid) and not tried again until the library changes.
    Shader* GetShader(std::string_view name);
    // Builds every shader of the library now; returns the names that failed.
    std::vector<std::string> BuildAll();
    // Builds one shader of the library that has no program (or whose source changed since); false when every
    // shader has one.
    bool BuildNextShader();

    std::size_t MeshesOnGpu() const { return meshes.size(); }
    // Forgets every GL object without deleting any, after the context that held them is gone; the device
    // is then only fit to be destroyed.
    void Abandon();

private:
    struct GpuMesh {
        std::weak_ptr<const Mesh> owner;
        unsigned vao = 0, vbo = 0, ibo = 0;
        unsigned instancedVao = 0; // the same buffers plus the instance inputs, made on first instanced draw
        std::size_t vboBytes = 0, iboBytes = 0;
        int indexCount = 0;
        std::uint64_t version = ~std::uint64_t{0};
    };
    struct GpuTexture {
        std::weak_ptr<const Texture> owner;
        unsigned id = 0;
        std::uint64_t version = ~std::uint64_t{0};
    };

    struct StreamBuffer {
        unsigned vao = 0, vbo = 0, ibo = 0;
        std::size_t vertexCapacity = 0, indexCapacity = 0; // bytes
        std::size_t vertexUsed = 0, indexUsed = 0;         // bytes written this frame
    };

    Shader* Resolve(std::string_view name);
    void Scissor(const PixelRect& rect);
    void UploadCamera(Shader& shader);
    void UploadGlobals(Shader& shader);
    void UploadProperty(const Shader& shader, const MaterialProperty& property, int& textureUnit);
    unsigned TextureId(const std::shared_ptr<Texture>& texture);
    GpuMesh& Upload(const std::shared_ptr<Mesh>& mesh);
    void UseProgram(Shader* shader);
    void SetBlend(bool on);
    void SetDepthWrite(bool on);
    void SetCull(bool on);

    Shader::Dialect dialect;
    const ShaderLibrary& library;
    const ShaderGlobals& globals;
    std::map<std::string, std::unique_ptr<Shader>, std::less<>> shaders;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture*, GpuTexture> textures;
    std::vector<MeshVertex> scratchVertices;
    std::vector<std::uint32_t> scratchIndices;
    StreamBuffer stream;
    struct InstanceBuffer {
        unsigned vbo = 0;
        std::size_t capacity = 0, used = 0; // bytes
    } instanceBuffer;
    void SetModelInputs(const glm::mat4& model, const glm::mat3& normal);
    PixelRect scissor{-1, -1, -1, -1};
    unsigned whiteTexture = 0;
    unsigned emptyVao = 0;
    Shader* current = nullptr;
    unsigned currentVao = 0;
    CameraPass pass;
    std::uint64_t cameraSerial = 0;
    int blend = -1, depthWrite = -1, cull = -1; // -1: unknown
    bool errorReported = false;
    std::uint64_t builtGeneration = 0; // the library generation whose every shader is built
};

} // namespace engine
