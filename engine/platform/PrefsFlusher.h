// Saves the preference store at the end of any frame in which something changed (so at most once per
// frame, however many values a frame writes) and when the engine shuts down. After a failed save it waits
// `retryFrames` frames before trying again, so a full disk is not hammered every frame. The store must
// outlive the engine that owns this system.
#pragma once

#include "engine/core/EngineSystem.h"

namespace engine {

class Prefs;

class PrefsFlusher : public EngineSystem {
public:
    static constexpr int DEFAULT_RETRY_FRAMES = 60;

    explicit PrefsFlusher(Prefs& prefs, int retryFrames = DEFAULT_RETRY_FRAMES)
        : prefs(prefs), retryFrames(retryFrames) {}

    void EndFrame(Engine& engine) override;
    void Shutdown(Engine& engine) override;

private:
    Prefs& prefs;
    int retryFrames;
    int framesUntilRetry = 0;
};

} // namespace engine
