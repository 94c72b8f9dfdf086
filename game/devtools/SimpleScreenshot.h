// The developer's screenshot key: a press of `key` (Z) writes the next drawn frame to a PNG named after the
// local time to the millisecond in `folder`, which DeveloperTools sets to the "screenshots" folder of the
// save folder (the data folder may be read-only once installed). A name already taken gets a copy number: no
// picture overwrites another. The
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

    // "Screenshot_" + yyyy-mm-dd_hh-mm-ss-mmm (24-hour clock, then milliseconds) + ".png", so the names
    // sort by the time they were taken; `copy` above 1 adds "_002", "_003" ... before ".png", which sorts
    // after the plain name.
    static std::string FileName(const std::tm& localTime, int milliseconds, int copy = 1);
    // The first of FileName's names in `folder` that no file has and that was not handed out last.
    std::filesystem::path FreePath(const std::tm& localTime, int milliseconds) const;

private:
    void Take();

    bool reportedSuperSize = false;
    // The renderer writes a file when its frame is presented; until then the name is only known here.
    std::filesystem::path lastFile;
};

} // namespace game
