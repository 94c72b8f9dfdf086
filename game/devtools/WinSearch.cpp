#include "game/devtools/WinSearch.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace game {

namespace {

constexpr double FRAMES_PER_SECOND = ObstacleCourse::FRAMES_PER_SECOND;
// Frames of the longest step out when an edge is looked for (0.1 s): every obstacle keeps the hull's line
// shut for longer than that whenever it shuts it.
constexpr int LONGEST_STEP = 6;

// The longest wait tried at a group: the policy's, two loops of its animation and half a second more; none
// for still obstacles.
int LongestWait(const ObstacleCourse::Group& group) {
    return ObstaclePolicy::LongestWait(group.period);
}

struct Searcher {
    const engine::Template& level;
    const WinSearch::Settings& settings;
    WinSearch::Report& report;
    std::vector<ObstacleCourse::Group> groups;
    std::vector<ObstacleCourse::Hazard> hazards;

    bool OutOfTrials() const { return report.trials >= settings.maxTrials; }

    // The names of a group's obstacles, in river order.
    std::string Names(const ObstacleCourse::Group& group) const {
        std::string names;
        for (int h : group.hazards)
            names += (names.empty() ? "" : ", ") + hazards[static_cast<std::size_t>(h)].name;
        return names;
    }

    LevelTrial::Outcome Try(const std::vector<int>& schedule, int stopAfterGroup) {
        ++report.trials;
        LevelTrial::Outcome outcome = LevelTrial::Run(level, settings.trial, schedule, stopAfterGroup);
        if (groups.empty() && !outcome.groups.empty()) {
            groups = outcome.groups;
            hazards = outcome.hazards;
        }
        return outcome;
    }

    // Whether `wait` at group `group`, after `prefix`, crosses that group; the crash's obstacle in `hit`.
    bool Crosses(std::vector<int> prefix, int group, int wait, std::string* hit = nullptr) {
        prefix.resize(static_cast<std::size_t>(group));
        prefix.push_back(wait);
        const LevelTrial::Outcome outcome = Try(prefix, group);
        if (hit && !outcome.crashedInto.empty()) *hit = outcome.crashedInto;
        return !outcome.crashed && outcome.groupsCrossed > group;
    }

    // The grid of waits at `group`; the chosen wait and its span, or false when none passes.
    bool Grid(const std::vector<int>& prefix, int group, WinSearch::GroupReport& found, std::string& hit) {
        const int longest = LongestWait(groups[static_cast<std::size_t>(group)]);
        int low = -1;
        int high = -1;
        for (int wait = 0; wait <= longest && !OutOfTrials(); wait += WinSearch::GRID_FRAMES) {
            const bool passes = Crosses(prefix, group, wait, &hit);
            if (passes && low < 0) low = wait;
            if (passes) high = wait;
            if (!passes && low >= 0) break;
        }
        if (low < 0) return false;
        found.windowLow = low;
        found.windowHigh = high;
        found.open = high + WinSearch::GRID_FRAMES > longest;
        found.wait = low == 0 || found.open
                         ? low
                         : low + (high - low) / (2 * WinSearch::GRID_FRAMES) * WinSearch::GRID_FRAMES;
        return true;
    }

    // The next wait after `after` at `group` that crosses it, or -1.
    int NextPassing(const std::vector<int>& prefix, int group, int after) {
        const int longest = LongestWait(groups[static_cast<std::size_t>(group)]);
        for (int wait = after + WinSearch::GRID_FRAMES; wait <= longest && !OutOfTrials();
             wait += WinSearch::GRID_FRAMES)
            if (Crosses(prefix, group, wait)) return wait;
        return -1;
    }

    // The last wait, going from `from` (which crosses) towards `towards`, that still crosses group `group`:
    // the next frame first (the forecast's edge is mostly right), then steps that double from GRID_FRAMES up
    // to LONGEST_STEP until one crashes, then halving back to the frame where crossing turns to crashing. The
    // steps stay short enough never to leap over a shut spell into the next opening.
    int Edge(const std::vector<int>& schedule, int group, int from, int towards) {
        const int direction = towards > from ? 1 : -1;
        if (from == towards || !Crosses(schedule, group, from + direction)) return from;
        int edge = from + direction; // crosses
        int beyond = -1;             // crashes, when found
        for (int step = WinSearch::GRID_FRAMES; edge != towards && !OutOfTrials();
             step = std::min(2 * step, LONGEST_STEP)) {
            const int next = edge + direction * std::min(step, std::abs(towards - edge));
            if (!Crosses(schedule, group, next)) {
                beyond = next;
                break;
            }
            edge = next;
        }
        while (beyond >= 0 && std::abs(beyond - edge) > 1 && !OutOfTrials()) {
            const int middle = edge + (beyond - edge) / 2;
            if (Crosses(schedule, group, middle))
                edge = middle;
            else
                beyond = middle;
        }
        return edge;
    }

    // The span of waits around the scheduled one that cross the group, found by real tries. The forecast or
    // grid span is where the tries start: an edge that holds is pushed out, one that fails is pulled in
    // towards the wait, so the span is the real one however far the forecast saw.
    void MeasureWindow(const std::vector<int>& schedule, int group, WinSearch::GroupReport& g) {
        const int wait = schedule[static_cast<std::size_t>(group)];
        const int longest = LongestWait(groups[static_cast<std::size_t>(group)]);
        const auto measure = [&](int guess, int limit) {
            if (guess == wait) return Edge(schedule, group, wait, limit);
            if (Crosses(schedule, group, guess)) return Edge(schedule, group, guess, limit);
            // In from the failing guess until a wait crosses, then out again to the edge.
            int at = guess;
            while (at != wait && !OutOfTrials()) {
                at += (wait > at ? 1 : -1) * std::min(WinSearch::GRID_FRAMES, std::abs(wait - at));
                if (at == wait || Crosses(schedule, group, at)) break;
            }
            return Edge(schedule, group, at, guess);
        };
        const int low = measure(g.windowLow >= 0 ? std::min(g.windowLow, wait) : wait, 0);
        const int high = measure(g.windowHigh >= 0 ? std::max(g.windowHigh, wait) : wait, longest);
        g.windowLow = low;
        g.windowHigh = high;
        // A span as long as the loop lets the boat go whenever it likes.
        g.open = high >= longest ||
                 high - low + 1 >=
                     static_cast<int>(groups[static_cast<std::size_t>(group)].period * FRAMES_PER_SECOND);
    }
};

} // namespace

double WinSearch::GroupReport::WindowSeconds() const {
    return windowLow < 0 ? 0.0 : (windowHigh - windowLow + 1) / FRAMES_PER_SECOND;
}

int WinSearch::Report::Tightest() const {
    int tightest = -1;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].open || groups[g].windowLow < 0) continue;
        if (tightest < 0 ||
            groups[g].WindowSeconds() < groups[static_cast<std::size_t>(tightest)].WindowSeconds())
            tightest = static_cast<int>(g);
    }
    return tightest;
}

std::string WinSearch::Report::TightestText() const {
    if (obstacles == 0) return "none";
    const int tightest = Tightest();
    if (tightest < 0) return "open";
    const GroupReport& g = groups[static_cast<std::size_t>(tightest)];
    return fmt::format("{:.2f} s at {}", g.WindowSeconds(), g.obstacles);
}

std::string WinSearch::Report::Summary() const {
    if (!won) return fmt::format("NOT WINNABLE: {} ({} tries)", failure, trials);
    std::string waits;
    for (int wait : schedule)
        waits += (waits.empty() ? "" : " ") + fmt::format("{:.2f}", wait / FRAMES_PER_SECOND);
    return fmt::format(
        "winnable: {} obstacles in {} groups, tightest window {}, {:.2f} s to the finish line, "
        "{:.2f} s with the lap; waits [{}] s; {} tries{}",
        obstacles, groups.size(), TightestText(), finishLineTime.value_or(0.0), lapTime, waits, trials,
        deterministic ? "; replays the same" : "; REPLAYS DIFFERENTLY");
}

std::string WinSearch::Report::Details() const {
    std::string lines;
    for (const GroupReport& g : groups) {
        const std::string window =
            g.open ? "open"
                   : fmt::format("{:.2f} s (waits {:.2f} to {:.2f} s)", g.WindowSeconds(),
                                 g.windowLow / FRAMES_PER_SECOND, g.windowHigh / FRAMES_PER_SECOND);
        lines += fmt::format("  at {:.3f}: {} (loop {:.2f} s): wait {:.2f} s, window {}\n", g.at, g.obstacles,
                             g.period, g.wait / FRAMES_PER_SECOND, window);
    }
    return lines;
}

WinSearch::Report WinSearch::Run(const engine::Template& level, const Settings& settings) {
    Report report;
    Searcher search{level, settings, report, {}, {}};
    std::vector<int> schedule;
    std::vector<GroupReport> chosen;
    LevelTrial::Outcome last;
    std::string stuckAt; // the obstacles of the group the search last had to work at
    while (true) {
        if (search.OutOfTrials()) {
            report.failure = fmt::format("no schedule found within {} tries{}", settings.maxTrials,
                                         stuckAt.empty() ? "" : " (the last one stuck at " + stuckAt + ")");
            break;
        }
        last = search.Try(schedule, -1);
        report.length = last.riverLength;
        report.obstacles = static_cast<int>(last.hazards.size());
        // Every group the forecast crossed keeps the wait it took and the span it foresaw.
        for (int g = static_cast<int>(schedule.size()); g < last.groupsCrossed; ++g) {
            const ObstaclePolicy::GroupRecord& record = last.records[static_cast<std::size_t>(g)];
            GroupReport found;
            found.wait = std::max(0, record.wait);
            found.windowLow = record.windowLow;
            found.windowHigh = record.windowHigh;
            found.open = record.windowOpen;
            schedule.push_back(found.wait);
            chosen.push_back(found);
        }
        if (last.finished) break;
        const int failing = static_cast<int>(schedule.size());
        if (failing >= static_cast<int>(search.groups.size())) {
            report.failure =
                last.crashed
                    ? fmt::format("the boat crashed into {} outside every obstacle's reach", last.crashedInto)
                    : "the boat did not reach the finish lap in time";
            break;
        }
        std::string hit = last.crashedInto;
        stuckAt = search.Names(search.groups[static_cast<std::size_t>(failing)]);
        GroupReport found;
        if (search.Grid(schedule, failing, found, hit)) {
            schedule.push_back(found.wait);
            chosen.push_back(found);
            continue;
        }
        const ObstacleCourse::Group& group = search.groups[static_cast<std::size_t>(failing)];
        // A still group does not care when the boat comes; an earlier wait cannot help it.
        bool moved = false;
        if (group.period > 0.0f) {
            for (int back = failing - 1; back >= 0 && !moved && !search.OutOfTrials(); --back) {
                std::vector<int> prefix(schedule.begin(), schedule.begin() + back);
                const int next = search.NextPassing(prefix, back, schedule[static_cast<std::size_t>(back)]);
                if (next < 0) continue;
                schedule.resize(static_cast<std::size_t>(back));
                chosen.resize(static_cast<std::size_t>(back));
                schedule.push_back(next);
                GroupReport alternative;
                alternative.wait = next;
                chosen.push_back(alternative);
                moved = true;
            }
        }
        if (!moved) {
            const std::string obstacles = search.Names(group);
            report.failure =
                group.period > 0.0f
                    ? fmt::format("every timing crashed at {} (hit {}; waits up to {:.2f} s tried)",
                                  obstacles, hit, LongestWait(group) / FRAMES_PER_SECOND)
                    : fmt::format("every timing crashed at {} (hit {}; it stands in the boat's way)",
                                  obstacles, hit);
            break;
        }
    }
    if (!report.failure.empty()) return report;

    for (std::size_t g = 0; g < chosen.size() && g < search.groups.size(); ++g) {
        GroupReport& group = chosen[g];
        const ObstacleCourse::Group& course = search.groups[g];
        group.obstacles = search.Names(course);
        group.at = course.zoneStart;
        group.period = course.period;
        if (course.period <= 0.0f) {
            // Still obstacles beside the line: the boat passes them whenever it comes.
            group.open = true;
            group.windowLow = 0;
            group.windowHigh = 0;
            continue;
        }
        if (!group.open) search.MeasureWindow(schedule, static_cast<int>(g), group);
    }
    report.groups = chosen;
    report.schedule = schedule;

    const LevelTrial::Outcome first = search.Try(schedule, -1);
    const LevelTrial::Outcome second = search.Try(schedule, -1);
    report.deterministic = first == second;
    if (!first.finished) {
        report.failure = "the schedule found does not win when played back";
        return report;
    }
    report.won = true;
    report.finishLineTime = first.finishLineTime;
    report.lapTime = first.time;
    return report;
}

} // namespace game
