#include "game/core/BuildInfo.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

int main(int argc, char** argv) {
    CLI::App cli{"River Sweep"};
    bool version = false;
    cli.add_flag("--version", version, "Print the version and build settings");
    CLI11_PARSE(cli, argc, argv);
    if (version) {
        fmt::print("riversweep {} ({})\n", game::BuildInfo::Version(), game::BuildInfo::BuildType());
        return 0;
    }
    return 0;
}
