/*
 * Picks what to fade once, preferring the fader to the image, and starts a looping alpha tween
 * tied to this component.
 */
#include "game/ui/UIGlow.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"

namespace game {

void UIGlow::OnFirstFrame() {
    if (!target) target = Object().GetComponent<engine::Image>();
    if (!canvasGroup) canvasGroup = Object().GetComponent<engine::GroupFader>();
    engine::TweenManager& tweens = engine::Tweens(*this);
    if (canvasGroup)
        tween = tweens.Fade(*canvasGroup, targetAlpha, duration);
    else if (target)
        tween = tweens.Fade(*target, targetAlpha, duration);
    else {
        engine::Log::Warning("UIGlow on '" + Object().name + "' has neither a fader nor an image to fade.");
        return;
    }
    // Yoyo plays every second pass backwards, so a duration of 1 gives a full swing of 2 seconds.
    tween.SetEase(ease).SetLoops(-1, engine::LoopType::Yoyo).TieTo(*this);
}

} // namespace game
