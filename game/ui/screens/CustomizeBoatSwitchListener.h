// The customize screen's preview swap: while its "switch" flag is set (the preview does not show the
// selected skin), the preview shrinks away, SwitchBoat() puts the selected skin in, it grows back with a
// slight overshoot, and CheckBoat() clears the flag once the preview matches (or swaps again when the
// selection changed meanwhile).
// Hooks: OnFrame (starts a swap while the flag is set). Peers: Customize (OnChangeBoat, CheckBoatPreview),
// TweenManager; scales its own object.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace game {

class Customize;

class CustomizeBoatSwitchListener : public engine::Component {
public:
    static constexpr float SHRINK_DURATION = 0.15f;
    static constexpr float GROW_DURATION = 0.3f;

    Customize* customize = nullptr;
    // The animation's bool parameter "switch".
    bool switchOn = false;
    bool playing = false;

    void SetSwitch(bool on) { switchOn = on; }
    void SwitchBoat();
    void CheckBoat();
    void OnFrame() override;

private:
    engine::TweenHandle swap;
};

} // namespace game
