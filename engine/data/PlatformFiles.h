// The platform's files through SDL's file streams. A path on the desktop's file system is checked first, so a
// folder, a device or a pipe is refused without being opened (opening a pipe would wait for a writer); a path
// that is not on the file system is handed to SDL as it is, which on Android reads it from the package's
// assets.
//
// A folder is listed from the file system, or, where the data files are an Android package's assets, which
// cannot be listed, from the data folder's committed index (DataIndex) under the index's root folder.
#pragma once

#include "engine/data/FileSource.h"

#include <optional>

namespace engine {

class PlatformFiles : public FileSource {
public:
    // Lists folders of the file system.
    PlatformFiles() = default;
    // Lists the folders under `root` from `root`/index.json ("" is the assets' root on Android).
    static PlatformFiles ListedByIndex(std::string root);

    FileRead Read(const std::string& path, std::uintmax_t maxBytes) const override;
    bool Exists(const std::string& path) const override;
    std::optional<std::vector<std::string>> List(const std::string& folder) const override;

private:
    std::optional<std::string> indexRoot;
};

} // namespace engine
