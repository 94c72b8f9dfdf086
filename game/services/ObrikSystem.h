// Drives the publisher SDK stand-in from the engine's frame: at the start of every frame it delivers the ad
// results that are due, so their callbacks run on the main loop and never inside the call that asked. At
// shutdown it detaches the engine's clock from the stand-in, which outlives the engine.
#pragma once

#include "engine/core/EngineSystem.h"

namespace game {

class ObrikSystem : public engine::EngineSystem {
public:
    void BeginFrame(engine::Engine&) override;
    void Shutdown(engine::Engine&) override;
};

} // namespace game
