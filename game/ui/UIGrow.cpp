/*
 * Builds one repeating sequence of a pause and a scale punch, and keeps its handle so that a later
 * StartAnimation restarts it instead of stacking another on the same scale.
 */
#include "game/ui/UIGrow.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UIRect.h"

#include <glm/glm.hpp>

namespace game {

void UIGrow::OnFirstFrame() {
    StartAnimation();
}

void UIGrow::StartAnimation() {
    if (sequence.IsActive()) {
        sequence.Restart(true);
        return;
    }
    if (!target) target = Object().GetComponent<engine::UIRect>();
    engine::Transform& transform = target ? target->GetTransform() : GetTransform();
    engine::TweenManager& tweens = engine::Tweens(*this);
    // The library counts swings a second; the effect counts them over the punch.
    const float vibrato = duration > 0.0f ? VIBRATIONS / duration : VIBRATIONS;
    // A duration of 2 gives 10 / 2 = 5 swings a second, still ten over the punch.
    engine::TweenHandle punch =
        tweens.PunchScale(transform, glm::vec3(targetScale), duration, vibrato, 1.0f).SetLoops(loops);
    sequence = tweens.Sequence();
    // The endless loop wraps the pause and the punches together, so the delay returns each round.
    sequence.AppendInterval(delay).Append(punch).SetLoops(-1).SetKeepAtEnd(true).TieTo(*this);
}

} // namespace game
