#include "game/view/UpdateParticleColors.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"

namespace game {

bool UpdateParticleColors::ApplyColors(const std::vector<glm::vec4>& colors) {
    if (index < 0 || static_cast<std::size_t>(index) >= colors.size()) return false;
    auto* particles = Object().GetComponent<engine::ParticleSystem>();
    if (!particles) return false;
    particles->startColor = colors[static_cast<std::size_t>(index)];
    return true;
}

void UpdateParticleColors::OnCreate() {
    // No skin is recorded by the visual controller, so creation leaves the particles as they are.
}

} // namespace game
