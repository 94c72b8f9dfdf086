/*
 * Looks up one colour of the current skin at creation and writes it to the particle system beside
 * it; a later change of skin needs another ApplyColors call.
 */
#include "game/view/UpdateParticleColors.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/boat/BoatVisualData.h"
#include "game/core/StaticHelper.h"
#include "game/view/VisualController.h"

namespace game {

bool UpdateParticleColors::ApplyColors(const std::vector<glm::vec4>& colors) {
    // With three colours, indices 0 to 2 pass; 3 or -1 returns false before the particle system is
    // touched.
    if (index < 0 || static_cast<std::size_t>(index) >= colors.size()) return false;
    auto* particles = Object().GetComponent<engine::ParticleSystem>();
    if (!particles) return false;
    particles->startColor = colors[static_cast<std::size_t>(index)];
    return true;
}

void UpdateParticleColors::OnCreate() {
    const VisualController* controller = StaticHelper::visualController;
    if (controller && controller->currentBoatVisual) ApplyColors(controller->currentBoatVisual->colors);
}

} // namespace game
