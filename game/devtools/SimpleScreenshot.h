// The developer's screenshot key: a press of `key` (Z) writes the next drawn frame to a PNG named after the
// local time in `folder`, which DeveloperTools sets to the "screenshots" folder of the save folder. The
// renderer writes the file when the frame is presented and then logs "Screenshot written: " with the path.
// Hooks: OnFrame (the key). Peers: Keyboard, Renderer (engine systems; absent ones make the key do nothing).
#pragma once

#include "engine/core/Component.h"

#include <ctime>
#include <filesystem>
#include <string>

namespace game {

class SimpleScreenshot : public engine::Component {
public:
    // Resolution multiplier of the capture; the renderer captures the drawable as it is, so values above 1
    // are reported once and capture at 1.
    int superSize = 1;
    int key = 'z';
    std::filesystem::path folder;

    void OnFrame() override;

    // "Screenshot_" + dd-mm-yyyy-hh-mm-ss + ".png": day, minute, year, hour on the 12-hour clock, minute,
    // second. The month is not written, so two presses in the same second name the same file.
    static std::string FileName(const std::tm& localTime);

private:
    void Take();

    bool reportedSuperSize = false;
};

} // namespace game
