/*
 * Fades the lesson content in after a delay and fades it out early on request. Both fades drive
 * the alpha of one fader, and a flag lets only the first dismissal after a show take effect.
 */
#include "game/ui/screens/TutorialPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/GroupFader.h"
#include "game/ui/UIDirector.h"
#include "game/ui/screens/StoredLevel.h"

namespace game {

void TutorialPanel::Show(bool with_animation) {
    UIPanel::Show(with_animation);
    if (tutorial) {
        tutorial->alpha = 0.0f;
        engine::Tweens(*this)
            .Fade(*tutorial, 1.0f, CONTENT_FADE_DURATION)
            .SetDelay(StoredLevel::Index() == 0 ? CONTENT_DELAY_FIRST_LEVEL : CONTENT_DELAY);
    }
    tutorialAppearing = true;
}

void TutorialPanel::Hide(bool with_animation) {
    UIPanel::Hide(with_animation);
}

void TutorialPanel::DebugShow() {
    if (owner) owner->EnterPanel<TutorialPanel>(true);
}

void TutorialPanel::KillTutorialShow() {
    if (!tutorialAppearing) return;
    tutorialAppearing = false;
    if (!tutorial) return;
    auto* tweens = engine::TweenManager::Find(GetEngine());
    if (!tweens) return;
    // The delayed fade-in must go first, or it would pull the alpha back up against the fade-out.
    tweens->KillTarget(tutorial, false);
    // While the delay still runs the alpha is 0, so there is nothing to fade.
    if (tutorial->alpha > 0.0f) tweens->Fade(*tutorial, 0.0f, CONTENT_FADE_DURATION);
}

} // namespace game
