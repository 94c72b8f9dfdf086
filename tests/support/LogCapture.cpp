/*
 * Copies each logged line into a vector through a listener, so tests can count or print them
 * later.
 */
#include "tests/support/LogCapture.h"

namespace testsupport {

LogCapture::LogCapture() {
    engine::Log::SetConsoleEnabled(false);
    // The listener holds `this`, so the destructor has to remove it by this id before the lines go
    // away.
    listenerId = engine::Log::AddListener([this](const engine::LogLine& line) { lines.push_back(line); });
}

LogCapture::~LogCapture() {
    engine::Log::RemoveListener(listenerId);
    engine::Log::SetConsoleEnabled(true);
}

int LogCapture::Count(std::string_view needle) const {
    int n = 0;
    for (const auto& line : lines)
        if (line.text.find(needle) != std::string::npos) ++n;
    return n;
}

// An empty needle is found at position 0 of any text, so the default argument counts every line of
// the level.
int LogCapture::Count(engine::LogLevel level, std::string_view needle) const {
    int n = 0;
    for (const auto& line : lines)
        if (line.level == level && line.text.find(needle) != std::string::npos) ++n;
    return n;
}

std::string LogCapture::Dump() const {
    std::string out;
    for (const auto& line : lines) {
        out += line.level == engine::LogLevel::Error     ? "E "
               : line.level == engine::LogLevel::Warning ? "W "
                                                         : "I ";
        out += line.text;
        out += '\n';
    }
    return out;
}

} // namespace testsupport
