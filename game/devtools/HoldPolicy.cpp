/*
 * Asks for the finger down on every frame, whatever lies ahead.
 */
#include "game/devtools/HoldPolicy.h"

namespace game {

bool HoldPolicy::WantsFingerDown(const LevelLayout&, const Boat&) {
    return true;
}

} // namespace game
