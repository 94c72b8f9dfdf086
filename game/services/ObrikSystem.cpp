#include "game/services/ObrikSystem.h"

#include "engine/core/Engine.h"
#include "game/services/Obrik.h"

namespace game {

void ObrikSystem::BeginFrame(engine::Engine&) {
    Obrik::Update();
}

void ObrikSystem::Shutdown(engine::Engine& engine) {
    ObrikStandIn& standIn = Obrik::StandIn();
    // Withdraws only this engine's clock; one installed by another engine stays.
    if (standIn.GetClock() == &engine.GetClock()) standIn.SetClock(nullptr);
}

} // namespace game
