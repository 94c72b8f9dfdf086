// Parses the game's command line into LaunchOptions. The flag table here is the one `--help` prints.
#pragma once

#include "game/core/LaunchOptions.h"

#include <optional>
#include <string>

namespace game {

struct CommandLineResult {
    LaunchOptions options;
    // Set when the program should exit at once (help, version, or a bad flag) with this code.
    std::optional<int> exitCode;
};

class CommandLine {
public:
    static CommandLineResult Parse(int argc, const char* const* argv);
    static std::string VersionText();
};

} // namespace game
