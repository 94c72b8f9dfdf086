// The developer's slow-motion key: while `slowMoButton` (S) is held the game runs at `slowMoScale` of its
// speed, and at `timeScale` once it is let go. The physics step shrinks with the time scale, so the boat and
// the obstacles are stepped as often in real time and slow motion stays smooth.
// Hooks: OnFrame (the key). Peers: Keyboard (an engine system; without one, on a phone, nothing happens), the
// engine's clock.
#pragma once

#include "engine/core/Component.h"

namespace game {

class TimeScaleController : public engine::Component {
public:
    static constexpr float PHYSICS_STEP = 0.02f; // game seconds per physics step at a time scale of 1

    float timeScale = 1.0f;   // while the key is up
    int slowMoButton = 's';   // held for slow motion
    float slowMoScale = 0.2f; // while the key is held

    void OnFrame() override;

private:
    void Apply(float scale);
};

} // namespace game
