#include "game/ui/screens/Tutorial.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/TouchInput.h"
#include "engine/tween/TweenManager.h"
#include "game/boat/Boat.h"
#include "game/core/StaticHelper.h"
#include "game/ui/UIDirector.h"
#include "game/ui/screens/Gameplay.h"

#include <cmath>
#include <fmt/format.h>

namespace game {

namespace {

Gameplay* GameplayPanel() {
    return StaticHelper::uiDirector ? StaticHelper::uiDirector->GetPanel<Gameplay>() : nullptr;
}

} // namespace

void Tutorial::OnCreate() {
    boat = StaticHelper::boat;
}

void Tutorial::OnLateFrame() {
    if (!tutorialEnabled) {
        Object().Destroy();
        return;
    }
    if (stopAtProgress < 0.0f || done) return;
    if (step0) {
        if (!boat) return;
        const float progress = boat->progressOnPath;
        if (std::abs(progress - stopAtProgress) < precision || progress > stopAtProgress) ReachStopPoint();
    } else if (!ScreenTouched()) {
        FingerLifted();
    }
}

void Tutorial::ReachStopPoint() {
    step0 = false;
    // Logged so a run driven from outside the game (a script's finger) knows when to let go.
    engine::Log::Info(fmt::format("[Tutorial] Stop point {} reached: time freezes until the finger lifts.",
                                  stopAtProgress));
    TweenTimeScale(1.0f, 0.0f);
    if (Gameplay* gameplay = GameplayPanel()) gameplay->SetTutorialReleaseStart();
}

void Tutorial::FingerLifted() {
    engine::Log::Info("[Tutorial] Finger lifted: time resumes.");
    TweenTimeScale(0.0f, 1.0f);
    done = true;
    if (Gameplay* gameplay = GameplayPanel()) gameplay->SetTutorialReleaseDone();
}

void Tutorial::TweenTimeScale(float from, float to) {
    engine::Clock& clock = GetEngine().GetClock();
    engine::TweenManager& tweens = engine::Tweens(*this);
    // A freeze still easing down (the finger was already lifted at the stop point) would fight the resume.
    tweens.Kill(TIME_SCALE_TWEEN_ID);
    // Not tied to the lesson: a resume must finish even if the lesson's object goes with its level.
    tweens
        .To<float>([from] { return from; }, [&clock](float scale) { clock.SetTimeScale(scale); }, to,
                   TIME_SCALE_DURATION)
        .SetEase(engine::Ease::OutSine)
        .SetRealTime()
        .SetId(TIME_SCALE_TWEEN_ID);
}

bool Tutorial::ScreenTouched() const {
    const auto* touch = GetEngine().GetSystem<engine::TouchInput>();
    return touch && touch->FingerCount() > 0;
}

void Tutorial::OnDestroy() {
    // A level unloaded while its lesson holds time frozen must not leave the game frozen for good.
    if (stopAtProgress < 0.0f || step0 || done) return;
    if (auto* tweens = engine::TweenManager::Find(GetEngine())) tweens->Kill(TIME_SCALE_TWEEN_ID);
    GetEngine().GetClock().SetTimeScale(1.0f);
}

} // namespace game
