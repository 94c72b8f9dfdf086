/*
 * Splits start-up into back-to-back phases, each lasting from one mark to the next, and formats
 * them for the log.
 */
#include "game/startup/StartupTimeline.h"

#include <fmt/format.h>

namespace game {

namespace {
double Milliseconds(StartupTimeline::Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}
} // namespace

void StartupTimeline::Mark(std::string_view name) {
    const Clock::time_point now = Clock::now();
    phases.push_back({std::string(name), Milliseconds(now - last)});
    last = now;
}

double StartupTimeline::ElapsedMs() const {
    return Milliseconds(Clock::now() - started);
}

std::string StartupTimeline::Summary() const {
    // Counts up to the last mark, not to now: marks at 5.0 and 7.1 ms give "7.1 ms (a 5.0, b
    // 2.1)".
    std::string text = fmt::format("{:.1f} ms", Milliseconds(last - started));
    for (std::size_t i = 0; i < phases.size(); ++i)
        text += fmt::format("{}{} {:.1f}", i == 0 ? " (" : ", ", phases[i].name, phases[i].ms);
    if (!phases.empty()) text += ")";
    return text;
}

} // namespace game
