// An invitation pulse on a button: each time the element is enabled its scale beats 1.1, 1, 1.1, 1 and
// repeats forever after a first wait of 0.4 s. Only one pulse runs in the whole interface: enabling a second
// one stops the first where it is (they share the tween id PULSE_ID). Hooks: OnActivate. Peers: TweenManager.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace game {

class PressMeAnimation : public engine::Component {
public:
    static constexpr std::int64_t PULSE_ID = 99655;

    void OnActivate() override;
};

} // namespace game
