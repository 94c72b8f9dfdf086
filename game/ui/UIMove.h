// An endless attention effect: after `delay` seconds the element moves by `deltaMove` over `duration`, then
// starts over from where it began, forever. Started once before the element's first frame. Hooks:
// OnFirstFrame. Peers: engine::UIRect (the target, the object's own), TweenManager.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SequenceHandle.h"

#include <glm/glm.hpp>

namespace engine {
class UIRect;
}

namespace game {

class UIMove : public engine::Component {
public:
    float duration = 1.0f;     // seconds
    float delay = 0.0f;        // seconds before each pass
    glm::vec3 deltaMove{0.0f}; // canvas units, in the parent's frame (z moves nothing on a UI element)
    engine::Ease ease = engine::Ease::OutQuad;
    // Defaults to the object's own; must outlive the effect.
    engine::UIRect* target = nullptr;

    void OnFirstFrame() override;

private:
    engine::SequenceHandle sequence;
};

} // namespace game
