/*
 * Polls the keyboard each frame and, on a press, prepares the folder, names a file after the local
 * time and hands the full path to the renderer. A failed check ends the attempt before anything is
 * requested, so a later press simply tries again.
 */
#include "game/devtools/SimpleScreenshot.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Keyboard.h"
#include "engine/render/Renderer.h"

#include <chrono>
#include <fmt/format.h>
#include <system_error>

namespace game {

std::string SimpleScreenshot::FileName(const std::tm& localTime) {
    // tm_hour 0 and 12 are both 12 on the 12-hour clock.
    const int hour12 = localTime.tm_hour % 12 == 0 ? 12 : localTime.tm_hour % 12;
    // tm_year counts from 1900, so 124 prints as 2024; an hour of 15 prints as 03.
    return fmt::format("Screenshot_{:02}-{:02}-{:04}-{:02}-{:02}-{:02}.png", localTime.tm_mday,
                       localTime.tm_min, localTime.tm_year + 1900, hour12, localTime.tm_min,
                       localTime.tm_sec);
}

void SimpleScreenshot::OnFrame() {
    // Hardware keys only: a phone without a keyboard never takes one.
    const auto* keys = GetEngine().GetSystem<engine::Keyboard>();
    if (keys && keys->WasPressed(key)) Take();
}

void SimpleScreenshot::Take() {
    auto* renderer = GetEngine().GetSystem<engine::Renderer>();
    if (!renderer) return;
    // Joined to an empty folder, the name would be a relative path and land in the working
    // directory.
    if (folder.empty()) {
        engine::Log::Warning("[SimpleScreenshot] No save folder: the screenshot is not taken.");
        return;
    }
    std::error_code error;
    // The error_code overload reports failure without throwing; a folder that already exists is no
    // error, so this can run on every press.
    std::filesystem::create_directories(folder, error);
    if (error) {
        engine::Log::Error(
            fmt::format("[SimpleScreenshot] {} cannot be created ({}); the screenshot is not taken.",
                        folder.string(), error.message()));
        return;
    }
    if (superSize > 1 && !reportedSuperSize) {
        engine::Log::Warning(fmt::format(
            "[SimpleScreenshot] superSize {} is not supported; screenshots are taken at the window's size.",
            superSize));
        reportedSuperSize = true;
    }
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    const std::string file = (folder / FileName(local)).string();
    // The file is written later, when the frame is presented, so the log line below confirms only
    // the request.
    renderer->RequestScreenshot(file);
    engine::Log::Info("Took screenshot: " + file);
}

} // namespace game
