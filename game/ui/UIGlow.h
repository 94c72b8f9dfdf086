// An endless attention effect: the element's opacity swings to `targetAlpha` and back, forever, through the
// fader on the same object (or, without one, the alpha of the target image). Started once before the
// element's first frame. Hooks: OnFirstFrame. Peers: engine::GroupFader, engine::Image, TweenManager.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class GroupFader;
class Image;
} // namespace engine

namespace game {

class UIGlow : public engine::Component {
public:
    float duration = 1.0f;    // seconds for one way
    float targetAlpha = 0.5f; // 0..1
    engine::Ease ease = engine::Ease::InOutSine;
    // Both default to the components on the same object; they must outlive the effect.
    engine::Image* target = nullptr;
    engine::GroupFader* canvasGroup = nullptr;

    void OnFirstFrame() override;

private:
    engine::TweenHandle tween;
};

} // namespace game
