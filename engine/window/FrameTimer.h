// The real time each frame of a windowed run lasted, on a steady clock. Time spent in the background is not
// counted: the loop restarts the timer while the app is paused, so whatever runs on the engine's real time
// (an ad's countdown, a start-up delay) takes up where it was when the app comes back.
#pragma once

#include <functional>

namespace engine {

class FrameTimer {
public:
    // `now` gives seconds on a steady clock; the default is SDL's performance counter.
    explicit FrameTimer(std::function<double()> now = {});

    // Seconds since the last lap or restart.
    double Lap();
    // Forgets the time up to now (called while paused, so the first frame back is an ordinary one).
    void Restart();

private:
    std::function<double()> now;
    double last = 0.0;
};

} // namespace engine
