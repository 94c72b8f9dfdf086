// The game's sound effects, read from data/sounds/<name>.json on first use and kept for the life of the
// library (one scene). A file names its clips relative to data/sounds; a clip that cannot be decoded is
// reported once and plays as silence. A file that is missing or broken is reported once, naming the file and
// the field, and its name finds nothing from then on, so that sound plays nothing.
//
//     {"version": 1, "clips": ["clips/ui_click.ogg"], "volume": 0.8, "minDelay": 0.05,
//      "concurrentLimit": "RestartOldest", "maxConcurrentSounds": 2, "mode": "RandomNonLast",
//      "sequentialResetTime": 1, "mixerAttach": "UI", "looping": false, "pitch": 1}
#pragma once

#include "engine/data/FileSource.h"
#include "game/services/SoundEffect.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class SoundLibrary {
public:
    static constexpr const char* FOLDER = "sounds";
    static constexpr int VERSION = 1;

    // `dataFolder` holds the folder "sounds", read and listed through `source` (which outlives the library).
    explicit SoundLibrary(std::filesystem::path dataFolder,
                          const engine::FileSource& source = engine::FileSource::Platform());

    // The effect named `name` (a file name without ".json": lower-case letters, digits and underscores);
    // nullptr when there is none or it is broken (logged on the first ask only).
    SoundEffect* Find(std::string_view name);
    // Every effect file shipped in the folder, by name, sorted.
    std::vector<std::string> Names() const;

    // Reads one effect file; `label` names it in the log. Clips are looked up in `clipRoot`.
    static std::unique_ptr<SoundEffect>
    Load(const std::filesystem::path& file, const std::string& label, const std::filesystem::path& clipRoot,
         const engine::FileSource& source = engine::FileSource::Platform());
    static bool IsValidName(std::string_view name);

private:
    std::filesystem::path folder;
    const engine::FileSource* source;
    std::map<std::string, std::unique_ptr<SoundEffect>, std::less<>> effects; // null: missing or broken
};

} // namespace game
