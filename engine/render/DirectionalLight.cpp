/*
 * Derives a unit-length light direction from the object's forward axis.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/core/Transform.h"

namespace engine {

glm::vec3 DirectionalLight::Direction() const {
    return glm::normalize(GetTransform().Forward());
}

} // namespace engine
