#include "game/ui/UIMove.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UIRect.h"

namespace game {

void UIMove::OnFirstFrame() {
    if (!target) target = Object().GetComponent<engine::UIRect>();
    engine::TweenManager& tweens = engine::Tweens(*this);
    engine::TweenHandle move;
    if (engine::UIRect* rect = target) {
        // Through the anchored position: the element's Transform is not placed before its first UI pass, and
        // this runs before it.
        move = tweens
                   .To([rect] { return rect->anchoredPosition; },
                       [rect](glm::vec2 p) { rect->anchoredPosition = p; }, glm::vec2(deltaMove), duration)
                   .SetTarget(rect)
                   .TieTo(*rect);
    } else {
        move = tweens.LocalMove(GetTransform(), deltaMove, duration);
    }
    sequence = tweens.Sequence();
    sequence.AppendInterval(delay)
        .Append(move.SetRelative().SetEase(ease))
        .SetLoops(-1, engine::LoopType::Restart)
        .TieTo(*this);
}

} // namespace game
