// The marker at the root of every obstacle on the river. Its colliders carry the tag "Obstacle"; the boat
// searches upwards from the collider it touched for the nearest Obstacle to know which object wrecked it (and
// removes that object when it respawns). The obstacle's animation components (ObstacleScript, GateMovement)
// subscribe to OnCollision so a hit can halt them; nothing in the game calls OnBoatCollision, so a hit
// obstacle's animation runs on until the obstacle is removed.
// Hooks: none. Peers: Boat (looks it up), the obstacle animations (subscribe).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class Obstacle : public engine::Component {
public:
    engine::Event<> OnCollision;

    // Raises OnCollision when anything listens; otherwise does nothing.
    void OnBoatCollision();
};

} // namespace game
