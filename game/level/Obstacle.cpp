/*
 * Passes a hit on to the event's subscribers, if any.
 */
#include "game/level/Obstacle.h"

namespace game {

void Obstacle::OnBoatCollision() {
    if (OnCollision.HasSubscribers()) OnCollision.Raise();
}

} // namespace game
