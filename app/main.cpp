#include "game/startup/CommandLine.h"
#include "game/startup/GameApp.h"

// On Android SDL renames main to SDL_main, which its activity calls.
#include <SDL_main.h>

#include <chrono>

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    const game::CommandLineResult parsed = game::CommandLine::Parse(argc, argv);
    if (parsed.exitCode) return *parsed.exitCode;
    game::GameApp app(parsed.options, started);
    if (!app.Start()) return app.StartFailureStatus();
    return app.Run();
}
