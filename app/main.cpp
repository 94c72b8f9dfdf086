#include "game/core/CommandLine.h"

int main(int argc, char** argv) {
    const game::CommandLineResult parsed = game::CommandLine::Parse(argc, argv);
    if (parsed.exitCode) return *parsed.exitCode;
    return 0;
}
