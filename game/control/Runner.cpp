/*
 * Prepares the shared state the game scene relies on, then sets the frame rate in a later,
 * separate step.
 */
#include "game/control/Runner.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/TouchInput.h"
#include "game/core/StaticHelper.h"
#include "game/customize/UnlockSystem.h"
#include "game/services/PersistentData.h"

namespace game {

void Runner::OnCreate() {
    StaticHelper::Init(GetEngine());
    if (StaticHelper::unlockSystem) StaticHelper::unlockSystem->Setup();
    PersistentData::LoadInitialStates();
    // The touch system is looked up by type and may be missing; the flag then has no effect.
    if (disableMultitouch)
        if (auto* touch = GetEngine().GetSystem<engine::TouchInput>()) touch->SetMultitouchEnabled(false);
    engine::Log::Info("[Startup] GameScene started: registry filled, settings loaded.");
}

void Runner::OnFirstFrame() {
    GetEngine().GetClock().SetTargetFrameRate(60);
}

} // namespace game
