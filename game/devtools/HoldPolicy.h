// The autoplay policy for rivers without obstacles: the finger stays down from the spawn to the finish line.
#pragma once

#include "game/devtools/AutoplayPolicy.h"

namespace game {

class HoldPolicy : public AutoplayPolicy {
public:
    bool WantsFingerDown(const LevelLayout& level, const Boat& boat) override;
};

} // namespace game
