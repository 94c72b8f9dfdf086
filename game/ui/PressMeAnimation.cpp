/*
 * Starts the pulse afresh on every activation, after clearing the tweens that would compete for
 * the scale.
 */
#include "game/ui/PressMeAnimation.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"

#include <glm/glm.hpp>

namespace game {

void PressMeAnimation::OnActivate() {
    engine::TweenManager& tweens = engine::Tweens(*this);
    engine::Transform& transform = GetTransform();
    tweens.KillTarget(&transform, false);
    transform.SetLocalScale(glm::vec3(1.0f));
    // Reaches a pulse running on another element, which the kill by target above does not.
    tweens.Kill(PULSE_ID, false);
    engine::SequenceHandle pulse = tweens.Sequence();
    // One beat lasts 0.2 + 0.15 + 0.15 + 0.25 = 0.75 s and ends at scale 1, where the next begins,
    // so the restart does not jump.
    pulse.Append(tweens.Scale(transform, 1.1f, 0.2f).SetEase(engine::Ease::OutQuart))
        .Append(tweens.Scale(transform, 1.0f, 0.15f).SetEase(engine::Ease::InQuad))
        .Append(tweens.Scale(transform, 1.1f, 0.15f).SetEase(engine::Ease::OutQuart))
        .Append(tweens.Scale(transform, 1.0f, 0.25f).SetEase(engine::Ease::InOutQuad))
        .SetLoops(-1, engine::LoopType::Restart)
        .SetDelay(0.4f)
        .SetId(PULSE_ID)
        .SetTarget(&transform)
        .TieTo(Object());
}

} // namespace game
