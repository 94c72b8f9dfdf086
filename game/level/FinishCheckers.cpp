/*
 * Swaps the arch model for the particles; either pointer may be null.
 */
#include "game/level/FinishCheckers.h"

#include "engine/core/SceneObject.h"

namespace game {

void FinishCheckers::OnFinishReached() {
    if (model) model->SetActive(false);
    if (particles) particles->SetActive(true);
}

} // namespace game
