/*
 * Sends each log line down two independent paths: to stderr, filtered by level and with its colour
 * markup rendered, and to the registered listeners. Both read one process-wide state, which the
 * setters and listener calls change. That state has no lock, so calls must not overlap between
 * threads.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <unistd.h>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct ListenerEntry {
    std::size_t id;
    Log::Listener listener;
};

struct LogState {
    std::vector<ListenerEntry> listeners;
    std::size_t nextId = 0;
    bool consoleEnabled = true;
    LogLevel minimumConsoleLevel = LogLevel::Info;
};

// Built on the first call, so logging from another file's static initialiser finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

struct NamedColour {
    std::string_view name;
    std::string_view ansi;
};

// The console's colour names, mapped to the nearest terminal colours.
constexpr NamedColour COLOURS[] = {
    {"red", "\x1b[31m"},         {"green", "\x1b[32m"}, {"yellow", "\x1b[33m"}, {"blue", "\x1b[34m"},
    {"magenta", "\x1b[35m"},     {"cyan", "\x1b[36m"},  {"white", "\x1b[37m"},  {"orange", "\x1b[38;5;208m"},
    {"lime", "\x1b[92m"},        {"grey", "\x1b[90m"},  {"gray", "\x1b[90m"},   {"purple", "\x1b[35m"},
    {"brown", "\x1b[38;5;130m"}, {"black", "\x1b[30m"},
};

std::string_view AnsiFor(std::string_view name) {
    // Quotes around the name are optional. The size check keeps a lone quote, which is both front
    // and back, from counting as a pair.
    if (!name.empty() && name.front() == '"' && name.back() == '"' && name.size() >= 2)
        name = name.substr(1, name.size() - 2);
    for (const auto& colour : COLOURS)
        if (colour.name == name) return colour.ansi;
    return "\x1b[39m";
}

} // namespace

std::string Log::RenderMarkup(std::string_view text, bool ansi) {
    std::string out;
    out.reserve(text.size() + 16);
    std::size_t i = 0;
    int depth = 0;
    while (i < text.size()) {
        if (text.compare(i, 7, "<color=") == 0) {
            // For "<color=red>hi</color>", close is 10, so the name is the 3 characters from 7 and
            // the scan resumes at 11. A tag with no '>' is copied as plain text.
            const std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                if (ansi) out += AnsiFor(text.substr(i + 7, close - i - 7));
                ++depth;
                i = close + 1;
                continue;
            }
        }
        // A closing tag counts only while one is open; a stray one is printed as it stands.
        if (depth > 0 && text.compare(i, 8, "</color>") == 0) {
            if (ansi) out += "\x1b[0m";
            --depth;
            i += 8;
            continue;
        }
        out += text[i++];
    }
    if (ansi && depth > 0) out += "\x1b[0m";
    return out;
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    if (state.consoleEnabled && level >= state.minimumConsoleLevel) {
        // Checked once, on the first line that reaches the console; redirecting stderr later does
        // not change the choice.
        static const bool colour = isatty(fileno(stderr)) != 0;
        std::string line = RenderMarkup(text, colour);
        const char* prefix = level == LogLevel::Error     ? "error: "
                             : level == LogLevel::Warning ? "warning: "
                                                          : "";
        if (colour && level != LogLevel::Info)
            std::fprintf(stderr, "%s%s\x1b[0m%s\n", level == LogLevel::Error ? "\x1b[1;31m" : "\x1b[1;33m",
                         prefix, line.c_str());
        else
            std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
    }
    if (state.listeners.empty()) return;
    const LogLine line{level, std::string(text)};
    // Copy: a listener may remove itself while being called.
    const auto listeners = state.listeners;
    // A listener removed by an earlier one still gets this line, and one added meanwhile waits for
    // the next.
    for (const auto& entry : listeners)
        entry.listener(line);
}

std::size_t Log::AddListener(Listener listener) {
    LogState& state = State();
    // Ids start at 1 and are not reused, so removing an old id cannot drop a newer listener.
    state.listeners.push_back({++state.nextId, std::move(listener)});
    return state.nextId;
}

void Log::RemoveListener(std::size_t id) {
    std::erase_if(State().listeners, [id](const ListenerEntry& e) { return e.id == id; });
}

void Log::SetConsoleEnabled(bool enabled) {
    State().consoleEnabled = enabled;
}
void Log::SetMinimumConsoleLevel(LogLevel level) {
    State().minimumConsoleLevel = level;
}

} // namespace engine
