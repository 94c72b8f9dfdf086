#include "game/devtools/TimeScaleController.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/input/Keyboard.h"

namespace game {

void TimeScaleController::OnFrame() {
    // Hardware keys only: a phone without a keyboard never slows the game.
    const auto* keys = GetEngine().GetSystem<engine::Keyboard>();
    if (!keys) return;
    if (keys->WasPressed(slowMoButton)) Apply(slowMoScale);
    if (keys->WasReleased(slowMoButton)) Apply(timeScale);
}

void TimeScaleController::Apply(float scale) {
    engine::Clock& clock = GetEngine().GetClock();
    clock.SetTimeScale(scale);
    clock.SetPhysicsStep(scale * PHYSICS_STEP);
}

} // namespace game
