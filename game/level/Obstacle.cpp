#include "game/level/Obstacle.h"

namespace game {

void Obstacle::OnBoatCollision() {
    OnCollision.Raise();
}

} // namespace game
