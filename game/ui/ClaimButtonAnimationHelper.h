// A gentle breathing of a claim button: each time the element is enabled its scale eases to 0.925 and back,
// forever. Hooks: OnActivate. Peers: TweenManager.
#pragma once

#include "engine/core/Component.h"

namespace game {

class ClaimButtonAnimationHelper : public engine::Component {
public:
    void OnActivate() override;
};

} // namespace game
