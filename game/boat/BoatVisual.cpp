#include "game/boat/BoatVisual.h"

#include "game/boat/Boat.h"

namespace game {

void BoatVisual::Init(Boat& t) {
    boat = &t;
}

} // namespace game
