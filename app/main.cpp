#include "game/startup/CommandLine.h"
#include "game/startup/GameApp.h"

// On Android SDL renames main to SDL_main, which its activity calls.
#include <SDL_main.h>

int main(int argc, char** argv) {
    const game::CommandLineResult parsed = game::CommandLine::Parse(argc, argv);
    if (parsed.exitCode) return *parsed.exitCode;
    game::GameApp app(parsed.options);
    if (!app.Start()) return app.StartFailureStatus();
    return app.Run();
}
