// Draws a mesh with a material at its object's transform, on its object's layer. Materials are shared by
// default: every renderer holding one material changes with it. OwnMaterial() gives this renderer a private
// copy on first use (later changes to the shared material no longer reach it). No hooks; the Renderer
// collects active renderers every frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
        : mesh(std::move(mesh)), shared(std::move(material)) {}

    std::shared_ptr<Mesh> mesh;
    // A coarser twin of `mesh` (same place, size and colours, fewer triangles) that the renderer draws
    // instead where the whole mesh covers only a few pixels on screen (RenderSettings::farMeshPixels);
    // none draws `mesh` at every distance.
    std::shared_ptr<Mesh> farMesh;

    const std::shared_ptr<Material>& SharedMaterial() const { return shared; }
    // Also drops a private copy made from the previous shared material.
    void SetSharedMaterial(std::shared_ptr<Material> value) {
        shared = std::move(value);
        own.reset();
    }
    // This renderer's private material, copied from the shared one (or a default "Lit") on first use.
    Material& OwnMaterial();
    bool HasOwnMaterial() const { return own != nullptr; }
    // What is drawn: the private copy when there is one, else the shared material.
    const std::shared_ptr<Material>& DrawnMaterial() const { return own ? own : shared; }

    // The world matrix and the bounding sphere of the mesh in world space, rebuilt only when the transform's
    // world values or the mesh's bounds change. Needs a mesh.
    struct WorldBounds {
        glm::mat4 model{1.0f};
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
    };
    const WorldBounds& Bounds() const;

private:
    friend class Renderer;
    // Where the renderer drew this one in its list last time, and for which camera.
    mutable std::uint32_t drawSlot = 0;
    mutable const void* drawSlotCamera = nullptr;
    struct BoundsKey {
        std::uint64_t stamp = 0;
        const Mesh* mesh = nullptr;
        std::uint64_t meshVersion = 0;
        bool valid = false;
    };
    mutable BoundsKey boundsKey;
    mutable WorldBounds bounds;
    std::shared_ptr<Material> shared;
    std::shared_ptr<Material> own;
};

} // namespace engine
