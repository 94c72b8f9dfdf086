// An endless attention effect: after `delay` seconds the element's scale punches out by `targetScale` and
// back (ten swings, full elasticity), `loops` times, and the whole round repeats forever. Started once before
// the element's first frame; StartAnimation() builds the round the first time and later restarts it from the
// beginning, delay included. Hooks: OnFirstFrame. Peers: engine::UIRect (the target, the object's own),
// TweenManager.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/SequenceHandle.h"

namespace engine {
class UIRect;
}

namespace game {

class UIGrow : public engine::Component {
public:
    static constexpr float VIBRATIONS = 10.0f; // swings of one punch

    float duration = 1.0f;    // seconds of one punch
    float targetScale = 1.0f; // how far the scale punches out, on every axis
    int loops = 1;            // punches a round
    float delay = 2.0f;       // seconds before the punches of each round
    // Defaults to the object's own; must outlive the effect.
    engine::UIRect* target = nullptr;

    void StartAnimation();
    void OnFirstFrame() override;

private:
    engine::SequenceHandle sequence;
};

} // namespace game
