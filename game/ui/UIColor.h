// An endless attention effect: the element's image swings to `targetColor` and back, forever. Started once
// before the element's first frame. Hooks: OnFirstFrame. Peers: engine::Image (the target, the image on the
// same object unless set), TweenManager.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

#include <glm/glm.hpp>

namespace engine {
class Image;
}

namespace game {

class UIColor : public engine::Component {
public:
    float duration = 1.0f; // seconds for one way
    glm::vec4 targetColor{1.0f};
    engine::Ease ease = engine::Ease::InOutSine;
    // Must outlive the effect (the same object or a child does).
    engine::Image* target = nullptr;

    void OnFirstFrame() override;

private:
    engine::TweenHandle tween;
};

} // namespace game
