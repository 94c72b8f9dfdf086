// Collects log lines for the lifetime of the object and silences the console meanwhile.
#pragma once

#include "engine/core/Log.h"

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<engine::LogLine>& Lines() const { return lines; }
    // Lines of this level (any level when omitted) that contain `needle`.
    int Count(std::string_view needle) const;
    int Count(engine::LogLevel level, std::string_view needle = "") const;
    bool Contains(std::string_view needle) const { return Count(needle) > 0; }
    void Clear() { lines.clear(); }
    std::string Dump() const;

private:
    std::vector<engine::LogLine> lines;
    std::size_t listenerId;
};

} // namespace testsupport
