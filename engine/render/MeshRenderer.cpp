/*
 * Makes a renderer's private material on demand, and keeps the mesh's world matrix and bounding
 * sphere until the transform's stamp, the mesh or its version changes.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

Material& MeshRenderer::OwnMaterial() {
    if (!own) own = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
    return *own;
}

// The returned reference is to a member that the next rebuild overwrites.
const MeshRenderer::WorldBounds& MeshRenderer::Bounds() const {
    const Transform& transform = GetTransform();
    const glm::mat4& model = transform.WorldMatrix();
    // The mesh's own bounds change only with its version, and the world matrix only with the stamp.
    if (boundsKey.valid && boundsKey.stamp == transform.WorldStamp() && boundsKey.mesh == mesh.get() &&
        boundsKey.meshVersion == mesh->Version())
        return bounds;
    boundsKey = {transform.WorldStamp(), mesh.get(), mesh->Version(), true};
    const glm::vec3 min = mesh->BoundsMin(), max = mesh->BoundsMax();
    bounds.model = model;
    bounds.centre = glm::vec3(model * glm::vec4((min + max) * 0.5f, 1.0f));
    // Column lengths give each axis's scale without its rotation or mirroring.
    const glm::vec3 scale(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                          glm::length(glm::vec3(model[2])));
    // Half-size (1, 2, 2) at scale 2 becomes (2, 4, 4), so the radius is 6.
    bounds.radius = glm::length((max - min) * 0.5f * scale);
    return bounds;
}

} // namespace engine
