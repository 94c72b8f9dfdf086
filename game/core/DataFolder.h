// Where the game's data files are (levels, level lists, tuning). In order: the folder given with --data-dir;
// a "data" folder beside the executable; the installed game's data folder (share/riversweep/data beside the
// executable's bin folder); the data folder of the source tree the build was made from (development builds,
// tests and tools); "data" in the working directory. A folder counts when it
// holds the level lists' folder "levels".
#pragma once

#include <filesystem>
#include <string>

namespace game {

class DataFolder {
public:
    // `overrideDir` wins whenever it is given, even when it is not a data folder (one error then, and every
    // file read from it fails on its own).
    static std::filesystem::path Resolve(const std::string& overrideDir = "");
    // The source tree's data folder compiled into this build; it may be absent on another machine.
    static std::filesystem::path BuiltIn();
    static bool LooksLikeDataFolder(const std::filesystem::path& folder);
};

} // namespace game
