/*
 * Turns a key press into a request for a picture. OnFrame polls the key and calls Take, which
 * makes sure the folder exists, reads the clock, lets FreePath choose among the names FileName
 * builds, and hands the path to the renderer. The choice is kept in lastFile, which the next
 * FreePath call compares against.
 */
#include "game/devtools/SimpleScreenshot.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Keyboard.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <fmt/format.h>
#include <system_error>

namespace game {

std::string SimpleScreenshot::FileName(const std::tm& localTime, int milliseconds, int copy) {
    // std::tm counts years from 1900 and months from 0: tm_year 124 with tm_mon 2 prints as
    // 2024-03.
    const std::string stamp = fmt::format(
        "{:04}-{:02}-{:02}_{:02}-{:02}-{:02}-{:03}", localTime.tm_year + 1900, localTime.tm_mon + 1,
        localTime.tm_mday, localTime.tm_hour, localTime.tm_min, localTime.tm_sec, milliseconds);
    return copy > 1 ? fmt::format("Screenshot_{}_{:03}.png", stamp, copy)
                    : fmt::format("Screenshot_{}.png", stamp);
}

std::filesystem::path SimpleScreenshot::FreePath(const std::tm& localTime, int milliseconds) const {
    std::filesystem::path path;
    for (int copy = 1;; ++copy) {
        path = folder / FileName(localTime, milliseconds, copy);
        std::error_code error;
        // The disk alone cannot show a name whose file is still to be written, so a second press
        // in the same millisecond moves on to "_002" through lastFile. A failed existence check
        // returns false instead of throwing, which counts the name as free and ends the loop.
        if (path != lastFile && !std::filesystem::exists(path, error)) return path;
    }
}

void SimpleScreenshot::OnFrame() {
    // Hardware keys only: a phone without a keyboard never takes one.
    const auto* keys = GetEngine().GetSystem<engine::Keyboard>();
    if (keys && keys->WasPressed(key)) Take();
}

void SimpleScreenshot::Take() {
    auto* renderer = GetEngine().GetSystem<engine::Renderer>();
    if (!renderer) return;
    if (folder.empty()) {
        engine::Log::Warning("[SimpleScreenshot] No save folder: the screenshot is not taken.");
        return;
    }
    std::error_code error;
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
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
    // The clamp keeps the field at three digits even if to_time_t rounds up and leaves a negative
    // remainder.
    const int milliseconds = static_cast<int>(std::clamp<long long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count(), 0, 999));
    std::tm local{};
    localtime_r(&seconds, &local);
    lastFile = FreePath(local, milliseconds);
    const std::string file = lastFile.string();
    renderer->RequestScreenshot(file);
    engine::Log::Info("Took screenshot: " + file);
}

} // namespace game
