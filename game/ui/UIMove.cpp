#include "game/ui/UIMove.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UIRect.h"

namespace game {

void UIMove::OnFirstFrame() {
    if (!target) target = Object().GetComponent<engine::UIRect>();
    engine::Transform& transform = target ? target->GetTransform() : GetTransform();
    engine::TweenManager& tweens = engine::Tweens(*this);
    sequence = tweens.Sequence();
    sequence.AppendInterval(delay)
        .Append(tweens.LocalMove(transform, deltaMove, duration).SetRelative().SetEase(ease))
        .SetLoops(-1, engine::LoopType::Restart)
        .TieTo(*this);
}

} // namespace game
