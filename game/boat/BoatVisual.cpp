#include "game/boat/BoatVisual.h"

#include "game/boat/Boat.h"

namespace game {

void BoatVisual::Init(Boat& t) {
    // The event reactions of the look (animator, particles, trails) subscribe here once they exist.
    boat = &t;
}

} // namespace game
