/*
 * Words a failed read for an error line, brings folder paths to one spelling so listings can
 * compare them as strings, and hands out one shared platform source, built on the first call.
 */
#include "engine/data/FileSource.h"

#include "engine/data/PlatformFiles.h"

#include <filesystem>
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

std::string FileSource::NormalFolder(const std::string& folder) {
    std::string normal = std::filesystem::path(folder).lexically_normal().generic_string();
    // Normalising keeps a trailing slash, so "levels/./a/" is "levels/a/" here and loses it in
    // this loop. A lone "/" stays, since stripping it would turn the file system's root into "".
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal == "." ? std::string() : normal;
}

const FileSource& FileSource::Platform() {
#ifdef __ANDROID__
    // The data files are the package's assets, listed by their index at the assets' root.
    static const PlatformFiles platform = PlatformFiles::ListedByIndex("");
#else
    static const PlatformFiles platform;
#endif
    return platform;
}

} // namespace engine
