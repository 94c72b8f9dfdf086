// The start-up component of the game scene. Its creation step runs before any other game component's: it
// records the engine in the registry (whose slots the scene's builders have filled), sets up the unlock
// system (when the scene has one), loads the stored settings (PersistentData::LoadInitialStates) and, when
// asked, switches multitouch off. Before the first frame it asks for 60 frames per second.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Runner : public engine::Component {
public:
    bool disableMultitouch = false; // only one finger is tracked when set

    void OnCreate() override;
    void OnFirstFrame() override;
};

} // namespace game
