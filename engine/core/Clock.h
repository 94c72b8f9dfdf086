// Game time for one engine. Scaled time drives gameplay and physics; real time drives what must run while the
// game is paused (time scale 0). In a virtual clock (headless runs) every frame lasts exactly 1/60 s of real
// time too, so runs are deterministic and faster than real time.
#pragma once

#include <cstdint>

namespace engine {

class Clock {
public:
    static constexpr double VIRTUAL_FRAME = 1.0 / 60.0;
    // A stalled frame never owes more than this much time, so physics never spirals.
    static constexpr double MAX_FRAME_DELTA = 0.1;

    explicit Clock(bool isVirtual = false) : isVirtual(isVirtual) {}

    bool IsVirtual() const { return isVirtual; }

    // Inside a physics step the delta and time are the step's own.
    float DeltaTime() const { return inPhysicsStep ? physicsStep : static_cast<float>(scaledDelta); }
    float UnscaledDeltaTime() const { return static_cast<float>(realDelta); }
    float Time() const { return static_cast<float>(inPhysicsStep ? physicsTime : scaledTime); }
    double TimeExact() const { return inPhysicsStep ? physicsTime : scaledTime; }
    // Real seconds since the engine started; unaffected by the time scale.
    float RealTime() const { return static_cast<float>(realTime); }
    double RealTimeExact() const { return realTime; }
    float TimeScale() const { return timeScale; }
    void SetTimeScale(float scale) { timeScale = scale < 0.0f ? 0.0f : scale; }
    // Holds stop game time (no scaled time, no physics steps) while real time runs on, without touching the
    // time scale, so whoever animates the scale (a lesson's slow motion) cannot undo a hold or be undone by
    // it. Holds nest: each HoldGameTime needs its ReleaseGameTime; extra releases are ignored.
    void HoldGameTime() { ++gameTimeHolds; }
    void ReleaseGameTime() {
        if (gameTimeHolds > 0) --gameTimeHolds;
    }
    bool GameTimeHeld() const { return gameTimeHolds > 0; }
    float PhysicsStep() const { return physicsStep; }
    // Game seconds per physics step, kept within [MIN_PHYSICS_STEP, 0.1]: a step of zero would never end a
    // frame's steps. Slow motion shortens it with the time scale, so steps stay as frequent in real time.
    void SetPhysicsStep(float step);
    static constexpr float MIN_PHYSICS_STEP = 0.001f;
    std::int64_t FrameCount() const { return frameCount; }
    int TargetFrameRate() const { return targetFrameRate; }
    void SetTargetFrameRate(int fps) { targetFrameRate = fps; }
    bool InPhysicsStep() const { return inPhysicsStep; }

    // Called by the engine: starts a frame that lasted `measuredRealDelta` seconds (ignored when virtual).
    void BeginFrame(double measuredRealDelta);
    // True while the frame still owes a physics step; each call consumes one and sets the step time.
    bool NextPhysicsStep();
    void EndPhysicsSteps() { inPhysicsStep = false; }

private:
    bool isVirtual;
    double realDelta = 0.0;
    double scaledDelta = 0.0;
    double realTime = 0.0;
    double scaledTime = 0.0;
    double physicsTime = 0.0;
    double physicsOwed = 0.0;
    float timeScale = 1.0f;
    int gameTimeHolds = 0;
    float physicsStep = 0.02f;
    int targetFrameRate = 60;
    std::int64_t frameCount = 0;
    bool inPhysicsStep = false;
};

} // namespace engine
