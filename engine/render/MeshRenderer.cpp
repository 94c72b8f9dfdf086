#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

#include <cstring>

namespace engine {

Material& MeshRenderer::OwnMaterial() {
    if (!own) own = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
    return *own;
}

const MeshRenderer::WorldBounds& MeshRenderer::Bounds() const {
    const Transform& transform = GetTransform();
    const glm::mat4& model = transform.WorldMatrix();
    const glm::vec3 min = mesh->BoundsMin(), max = mesh->BoundsMax();
    // Bitwise, as the transform's setters compare.
    if (boundsKey.valid && boundsKey.stamp == transform.WorldStamp() &&
        std::memcmp(&boundsKey.min, &min, sizeof min) == 0 &&
        std::memcmp(&boundsKey.max, &max, sizeof max) == 0)
        return bounds;
    boundsKey = {transform.WorldStamp(), min, max, true};
    bounds.model = model;
    bounds.centre = glm::vec3(model * glm::vec4((min + max) * 0.5f, 1.0f));
    const glm::vec3 scale(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                          glm::length(glm::vec3(model[2])));
    bounds.radius = glm::length((max - min) * 0.5f * scale);
    return bounds;
}

} // namespace engine
