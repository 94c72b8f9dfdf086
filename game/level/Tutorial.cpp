#include "game/level/Tutorial.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/TouchInput.h"
#include "engine/tween/TweenManager.h"

#include <cmath>
#include <fmt/format.h>

namespace game {

void Tutorial::OnLateFrame() {
    if (!tutorialEnabled) {
        Object().Destroy();
        return;
    }
    if (stopAtProgress < 0.0f || done) return;
    if (step0) {
        if (!boatProgress) return;
        const float progress = *boatProgress;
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
    OnStopPointReached.Raise();
}

void Tutorial::FingerLifted() {
    engine::Log::Info("[Tutorial] Finger lifted: time resumes.");
    TweenTimeScale(0.0f, 1.0f);
    done = true;
    OnFingerLifted.Raise();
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
