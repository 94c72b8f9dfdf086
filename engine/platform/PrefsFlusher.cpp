/*
 * Turns the dirty flag into saves: a failed save at frame end starts a countdown, while shutdown
 * tries once regardless of it.
 */
#include "engine/platform/PrefsFlusher.h"

#include "engine/platform/Prefs.h"

namespace engine {

void PrefsFlusher::EndFrame(Engine&) {
    if (!prefs.IsDirty()) return;
    if (framesUntilRetry > 0) {
        --framesUntilRetry;
        return;
    }
    if (!prefs.Flush()) framesUntilRetry = retryFrames;
}

void PrefsFlusher::Shutdown(Engine&) {
    prefs.Flush();
}

} // namespace engine
