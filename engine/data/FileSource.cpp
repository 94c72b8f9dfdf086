#include "engine/data/FileSource.h"

#include "engine/data/PlatformFiles.h"

#include <fmt/format.h>

namespace engine {

std::string FileRead::Describe(std::uintmax_t maxBytes) const {
    switch (problem) {
    case Problem::None:
        return "read";
    case Problem::Missing:
        return "file not found";
    case Problem::Folder:
        return "is a folder, not a file";
    case Problem::NotAFile:
        return "not a regular file; refused";
    case Problem::TooLarge:
        return fmt::format("{} bytes is too large for a data file (at most {})", size, maxBytes);
    case Problem::Unreadable:
        return "cannot be read";
    }
    return "cannot be read";
}

const FileSource& FileSource::Platform() {
    static const PlatformFiles platform;
    return platform;
}

} // namespace engine
