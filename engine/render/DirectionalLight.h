// The sun: light travelling along the object's +Z with one colour everywhere. The Renderer uses the first
// active light it finds; with none, surfaces get the ambient colour only. No hooks.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

class DirectionalLight : public Component {
public:
    glm::vec4 color{1.0f, 0.98f, 0.92f, 1.0f};
    float intensity = 1.0f;

    // The way the light travels, in world space.
    glm::vec3 Direction() const;
};

} // namespace engine
