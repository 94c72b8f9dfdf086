// Where a start's time goes: marks taken on a monotonic clock against the moment main was entered, summed
// up in one log line once the loading scene's first frame has been presented ("[Startup] First frame
// presented ..."). scripts/startup-time waits for that line; the marks name the phases worth shortening.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class StartupTimeline {
public:
    using Clock = std::chrono::steady_clock;

    explicit StartupTimeline(Clock::time_point started = Clock::now()) : started(started), last(started) {}

    // Ends the phase that began at the previous mark (or at the start) under `name`.
    void Mark(std::string_view name);
    // Milliseconds from the start to now.
    double ElapsedMs() const;
    // "12.3 ms (window 5.0, font 2.1, ...)": the time since the start, then every phase in order.
    std::string Summary() const;

    struct Phase {
        std::string name;
        double ms = 0.0;
    };
    const std::vector<Phase>& Phases() const { return phases; }

private:
    Clock::time_point started;
    Clock::time_point last;
    std::vector<Phase> phases;
};

} // namespace game
