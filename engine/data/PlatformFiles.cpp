#include "engine/data/PlatformFiles.h"

#include "engine/data/StreamReading.h"

#include <SDL.h>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

// Whether the path names something on the file system, and if so whether it is a regular file.
enum class OnDisk { Absent, RegularFile, Folder, Other };

OnDisk Look(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || status.type() == std::filesystem::file_type::not_found) return OnDisk::Absent;
    if (status.type() == std::filesystem::file_type::regular) return OnDisk::RegularFile;
    return status.type() == std::filesystem::file_type::directory ? OnDisk::Folder : OnDisk::Other;
}

} // namespace

FileRead PlatformFiles::Read(const std::string& path, std::uintmax_t maxBytes) const {
    FileRead read;
    const OnDisk disk = Look(path);
    if (disk == OnDisk::Folder || disk == OnDisk::Other) {
        read.problem = disk == OnDisk::Folder ? FileRead::Problem::Folder : FileRead::Problem::NotAFile;
        return read;
    }
#ifndef __ANDROID__
    // Off Android there are no assets: what the file system does not have does not exist.
    if (disk == OnDisk::Absent) {
        read.problem = FileRead::Problem::Missing;
        return read;
    }
#endif
    SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
    if (!stream) {
        read.problem = disk == OnDisk::Absent ? FileRead::Problem::Missing : FileRead::Problem::Unreadable;
        return read;
    }
    return ReadWholeStream(stream, maxBytes);
}

bool PlatformFiles::Exists(const std::string& path) const {
    const OnDisk disk = Look(path);
    if (disk != OnDisk::Absent) return disk == OnDisk::RegularFile;
#ifdef __ANDROID__
    if (SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb")) {
        SDL_RWclose(stream);
        return true;
    }
#endif
    return false;
}

} // namespace engine
