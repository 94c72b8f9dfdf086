/*
 * Starts one endless colour tween on an image, tied to this component so it does not outlive it.
 */
#include "game/ui/UIColor.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"

namespace game {

void UIColor::OnFirstFrame() {
    // An image assigned beforehand wins over the one on this object.
    if (!target) target = Object().GetComponent<engine::Image>();
    if (!target) {
        engine::Log::Warning("UIColor on '" + Object().name + "' has no image to colour.");
        return;
    }
    // Yoyo plays every second loop backwards, so a full swing takes twice the duration: 2 s by
    // default.
    tween = engine::Tweens(*this)
                .Color(*target, targetColor, duration)
                .SetEase(ease)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .TieTo(*this);
}

} // namespace game
