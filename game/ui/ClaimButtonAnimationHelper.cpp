/*
 * Restarts an endless scale tween on every activation; one breath takes 0.8 seconds, 0.4 each way.
 */
#include "game/ui/ClaimButtonAnimationHelper.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"

#include <glm/glm.hpp>

namespace game {

void ClaimButtonAnimationHelper::OnActivate() {
    engine::TweenManager& tweens = engine::Tweens(*this);
    engine::Transform& transform = GetTransform();
    tweens.KillTarget(&transform, false);
    // Starts each breath from full size, whatever scale the object was left at.
    transform.SetLocalScale(glm::vec3(1.0f));
    tweens.Scale(transform, 0.925f, 0.4f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

} // namespace game
