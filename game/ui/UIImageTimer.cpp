/*
 * Counts down by the frame's delta time and mirrors the remaining share in an image's fill;
 * without an image the countdown still runs and raises its event.
 */
#include "game/ui/UIImageTimer.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

namespace game {

void UIImageTimer::OnFirstFrame() {
    if (!img) img = Object().GetComponent<engine::Image>();
}

void UIImageTimer::InitTimer(float seconds) {
    updating = true;
    paused = false;
    totalTime = time = seconds;
    UpdateImage();
}

void UIImageTimer::UpdateImage() {
    if (!img) return;
    // A timer of no length would divide by zero.
    img->SetFillAmount(totalTime > 0.0f ? time / totalTime : 0.0f);
}

void UIImageTimer::OnFrame() {
    if (!updating || paused) return;
    time -= GetEngine().GetClock().DeltaTime();
    UpdateImage();
    if (time <= 0.0f) {
        // Cleared before the event, so a handler that calls InitTimer keeps its new countdown
        // running.
        updating = false;
        OnTimerUp.Raise();
    }
}

} // namespace game
