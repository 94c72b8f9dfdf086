/*
 * Measures the seconds between successive laps, from a given clock or SDL's performance counter.
 */
#include "engine/window/FrameTimer.h"

#include <SDL.h>

namespace engine {

namespace {

double PerformanceSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

} // namespace

FrameTimer::FrameTimer(std::function<double()> clock) : now(clock ? std::move(clock) : PerformanceSeconds) {
    last = now();
}

double FrameTimer::Lap() {
    const double at = now();
    const double seconds = at - last;
    // Reuses the reading taken above, so laps join up without losing time between two clock calls.
    last = at;
    return seconds;
}

void FrameTimer::Restart() {
    last = now();
}

} // namespace engine
