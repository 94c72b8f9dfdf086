// The marker at the root of every obstacle on the river. Its colliders carry the tag "Obstacle"; the boat
// searches upwards from the collider it touched for the nearest Obstacle to know which object wrecked it (and
// removes that object when it respawns). The obstacle's animation components subscribe to OnCollision so a
// hit can halt them.
// Hooks: none. Peers: Boat (looks it up), the obstacle animations (subscribe).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class Obstacle : public engine::Component {
public:
    engine::Event<> OnCollision;

    // Raises OnCollision for whoever listens.
    void OnBoatCollision();
};

} // namespace game
