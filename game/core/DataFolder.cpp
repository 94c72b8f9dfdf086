/*
 * Picks the folder the game reads its data files from by trying a fixed list of places and taking
 * the first that passes LooksLikeDataFolder().
 */
#include "game/core/DataFolder.h"

#include "engine/core/Log.h"
#include "game/core/BuildSettings.h"

#include <SDL.h>
#include <fmt/format.h>
#include <system_error>

namespace game {

std::filesystem::path DataFolder::BuiltIn() {
    return std::filesystem::path(RIVERSWEEP_DATA_DIR);
}

bool DataFolder::LooksLikeDataFolder(const std::filesystem::path& folder) {
    // Passing an error code makes a missing or unreadable folder answer false instead of throwing.
    std::error_code error;
    return std::filesystem::is_directory(folder / "levels", error);
}

std::filesystem::path DataFolder::Resolve(const std::string& overrideDir) {
    if (!overrideDir.empty()) {
        const std::filesystem::path given(overrideDir);
        if (!LooksLikeDataFolder(given))
            engine::Log::Error(
                fmt::format("--data-dir {}: no \"levels\" folder there; the game's data files will "
                            "be missing",
                            overrideDir));
        // Returned even after the error above, so a mistyped folder is not silently replaced by
        // another one.
        return given;
    }
#ifdef __ANDROID__
    // The data files are the package's assets, which SDL's file streams find by their paths from the assets
    // root; there is no folder to look for.
    return {};
#endif
    std::vector<std::filesystem::path> candidates;
    // SDL may have no base path to give; both places beside the executable are then skipped. The
    // string belongs to the caller, so it is freed once the paths are built from it.
    if (char* base = SDL_GetBasePath()) {
        candidates.push_back(std::filesystem::path(base) / "data");
        candidates.push_back(std::filesystem::path(base) / RIVERSWEEP_INSTALLED_DATA_FROM_BINDIR);
        SDL_free(base);
    }
    candidates.push_back(BuiltIn());
    candidates.push_back("data");
    for (const std::filesystem::path& candidate : candidates)
        if (LooksLikeDataFolder(candidate)) return candidate;
    engine::Log::Error(fmt::format(
        "No data folder found (looked beside the executable, in {} and in ./data); pass --data-dir",
        BuiltIn().string()));
    return BuiltIn();
}

} // namespace game
