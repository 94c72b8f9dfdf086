// The real game (GameApp) in a window for picture tests: the save folder given, the source tree's data, a
// fixed seed, and the virtual clock of a screenshot run, so the frames captured are the same on every run and
// every machine. Needs SDL_VIDEODRIVER=offscreen (EGL) or an X server.
//
//     WindowedGame game(save.Path());
//     ASSERT_TRUE(game.app.Start());
//     game.RunUntil([] { return game::StaticHelper::boat != nullptr; }, 600);
//     const std::optional<engine::PixelImage> shot = game.Shot("frame.png");
#pragma once

#include "engine/render/PixelImage.h"
#include "game/core/LaunchOptions.h"
#include "game/startup/GameApp.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class Camera;
}

namespace testsupport {

struct WindowedGame {
    explicit WindowedGame(const std::filesystem::path& saveDir) : app(Options(saveDir)) {}

    static game::LaunchOptions Options(const std::filesystem::path& saveDir);
    // Frames until `done` holds, at most `maxFrames`; whether it held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);
    // Whole frames of 1/60 s for `seconds`.
    void Seconds(float seconds);
    // The next frame as drawn, written to `file` and read back.
    std::optional<engine::PixelImage> Shot(const std::string& file);
    // The camera tagged as the main camera, or none.
    engine::Camera* MainCamera();

    game::GameApp app;
};

} // namespace testsupport
