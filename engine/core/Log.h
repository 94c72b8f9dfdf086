// The engine's console. Lines may carry colour markup ("<color=orange>[Levels] </color>"), which becomes
// terminal colours on a terminal and is stripped elsewhere. Listeners (tests, the on-screen console) see
// every line with its markup intact.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Listener = std::function<void(const LogLine&)>;

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Returns an id for RemoveListener.
    static std::size_t AddListener(Listener listener);
    static void RemoveListener(std::size_t id);

    // Console output can be silenced (tests capture instead); listeners always run.
    static void SetConsoleEnabled(bool enabled);
    static void SetMinimumConsoleLevel(LogLevel level);

    // Markup to ANSI colours (ansi = true) or to plain text (ansi = false).
    static std::string RenderMarkup(std::string_view text, bool ansi);
};

} // namespace engine
