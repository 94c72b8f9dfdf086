// The boat's presentation object. The boat binds it at creation (Init), hides its object on a crash and
// shows it again on reset, and drops its model object (`boatVisual`, where BoatBuilder puts the boat's
// model) from above when it respawns; the respawn drop also switches the wake object (`boatVFX`) off.
// Hooks: none. Peers: Boat (calls Init and drives it).
#pragma once

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace game {

class Boat;

class BoatVisual : public engine::Component {
public:
    Boat* boat = nullptr;                      // set by Init
    engine::SceneObject* boatVisual = nullptr; // the current model, below this object
    engine::SceneObject* boatVFX = nullptr;    // the wake effects object

    // Called once by the boat when the boat is created.
    void Init(Boat& t);
};

} // namespace game
