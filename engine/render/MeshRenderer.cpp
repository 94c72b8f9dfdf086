/*
 * Copies the shared material once, or creates a default without one.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

Material& MeshRenderer::OwnMaterial() {
    if (!own) own = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
    return *own;
}

} // namespace engine
