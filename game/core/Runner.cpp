#include "game/core/Runner.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/StaticHelper.h"
#include "game/services/PersistentData.h"

namespace game {

void Runner::OnCreate() {
    StaticHelper::Init(GetEngine());
    // The unlock system's Setup() runs here once the game has one (its registry slot is empty until then).
    PersistentData::LoadInitialStates();
    // Switching multi-touch off needs the touch input of the game; it is skipped until that exists.
    engine::Log::Info("[Startup] GameScene started: registry filled, settings loaded.");
}

void Runner::OnFirstFrame() {
    GetEngine().GetClock().SetTargetFrameRate(60);
}

} // namespace game
