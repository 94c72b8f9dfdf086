// The platform's files through SDL's file streams. A path on the desktop's file system is checked first, so a
// folder, a device or a pipe is refused without being opened (opening a pipe would wait for a writer); a path
// that is not on the file system is handed to SDL as it is, which on Android reads it from the package's
// assets.
#pragma once

#include "engine/data/FileSource.h"

namespace engine {

class PlatformFiles : public FileSource {
public:
    FileRead Read(const std::string& path, std::uintmax_t maxBytes) const override;
    bool Exists(const std::string& path) const override;
};

} // namespace engine
