// The release-to-stop lesson of the first levels, placed with a level that teaches lifting the finger. When
// the boat reaches `stopAtProgress` on its path, time eases to a standstill and the gameplay hint tells the
// player to let go; as soon as no finger touches the screen, time eases back and the boat, no longer driven,
// coasts to a stop. A lesson runs at most once per component; a negative `stopAtProgress` keeps it idle.
// Hooks: OnLateFrame (the lesson's steps, after every per-frame update), OnDestroy (a lesson cut short gives
// time back). Peers: the level controller hands it the boat's progress; the game controller passes
// OnStopPointReached and OnFingerLifted on to the Gameplay panel's hint; the engine's clock (time scale) and
// TouchInput, TweenManager (real-time tweens).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class Tutorial : public engine::Component {
public:
    static constexpr float TIME_SCALE_DURATION = 0.5f; // real seconds, each way
    // The id of the time-scale tweens, so the resume can stop a freeze still running.
    static constexpr const char* TIME_SCALE_TWEEN_ID = "Tutorial.TimeScale";

    float stopAtProgress = -1.0f; // path progress 0..1 where time freezes; negative: no lesson
    float precision = 0.05f;      // progress within which the stop point counts as reached
    bool tutorialEnabled = true;  // false: the object removes itself on its first late frame
    bool done = false;
    bool step0 = true; // waiting for the stop point; false while time is frozen until the finger lifts
    const float* boatProgress = nullptr; // the boat's progressOnPath; none: the lesson waits
    // Time freezes at the stop point; time comes back once the finger is lifted.
    engine::Event<> OnStopPointReached;
    engine::Event<> OnFingerLifted;

    void OnLateFrame() override;
    void OnDestroy() override;

private:
    void ReachStopPoint();
    void FingerLifted();
    // Tweens the engine's time scale from `from` to `to` on real time, so it runs while time is frozen.
    void TweenTimeScale(float from, float to);
    bool ScreenTouched() const;
};

} // namespace game
