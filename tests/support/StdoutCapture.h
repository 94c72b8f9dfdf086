// Standard output captured for the lifetime of the object: the bot writes its lines there, which a test reads
// and a benchmark keeps off its report.
#pragma once

#include <iostream>
#include <sstream>
#include <string>

namespace testsupport {

class StdoutCapture {
public:
    StdoutCapture() : old(std::cout.rdbuf(buffer.rdbuf())) {}
    ~StdoutCapture() { std::cout.rdbuf(old); }
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    std::string Text() const { return buffer.str(); }

private:
    std::ostringstream buffer;
    std::streambuf* old;
};

} // namespace testsupport
