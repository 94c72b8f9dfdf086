// A level list as a data file, {"version": 1, "name": "MainLevels", "levels": ["main_01.json", ...]}: the
// list's name (used in the level controller's reports) and its level files in play order, each named relative
// to the list's own folder. A level file that does not load, or an entry that is not a plain file name, is a
// missing entry (an invalid template), which the level controller reports and skips.
// Peers: GameScene fills the level controller's lists with it; the level checker walks them.
#pragma once

#include "game/level/LevelFile.h"
#include "game/level/LevelList.h"

#include <filesystem>
#include <string>
#include <vector>

namespace game {

class LevelListFile {
public:
    static constexpr int FORMAT_VERSION = 1;

    // `file` is the list's path below `dataDir` ("levels/main.json"). A list file that does not load gives
    // one error and an empty list named after the file. `files`, when given, receives each entry's path below
    // the data folder, in list order (missing entries included; empty for an entry that names no file).
    // The levels build their obstacles and scenery with `builders`.
    static LevelList Load(const std::filesystem::path& dataDir, const std::string& file,
                          std::vector<std::string>* files = nullptr,
                          const LevelFile::Builders& builders = {});
};

} // namespace game
