/*
 * Looks at a path on the file system before opening it through SDL, and passes on what the file
 * system lacks only on Android. Listing has two modes, chosen by whether an index root is set:
 * walking the real directory, or reading the index file through the same Read and asking it for
 * the folder. The index is read and parsed anew on each such listing, so nothing is cached between
 * calls.
 */
#include "engine/data/PlatformFiles.h"

#include "engine/core/Log.h"
#include "engine/data/DataIndex.h"
#include "engine/data/DataReader.h"
#include "engine/data/StreamReading.h"

#include <SDL.h>
#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <system_error>

namespace engine {

namespace {

// Whether the path names something on the file system, and if so whether it is a regular file.
enum class OnDisk { Absent, RegularFile, Folder, Other };

OnDisk Look(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // A failed query, such as one for a path in a folder that may not be searched, counts as
    // absent too, and the error code keeps it from throwing.
    if (error || status.type() == std::filesystem::file_type::not_found) return OnDisk::Absent;
    if (status.type() == std::filesystem::file_type::regular) return OnDisk::RegularFile;
    return status.type() == std::filesystem::file_type::directory ? OnDisk::Folder : OnDisk::Other;
}

} // namespace

PlatformFiles PlatformFiles::ListedByIndex(std::string root) {
    PlatformFiles files;
    // Even an empty root makes the optional hold a value, and that alone switches List to the
    // index.
    files.indexRoot = NormalFolder(root);
    return files;
}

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
        // A file the file system showed but SDL could not open is unreadable; only a path absent
        // from both is missing.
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

std::optional<std::vector<std::string>> PlatformFiles::List(const std::string& folder) const {
    std::vector<std::string> names;
    if (!indexRoot) {
        std::error_code error;
        std::filesystem::directory_iterator it(folder.empty() ? std::string(".") : folder, error);
        // A failed increment also moves the iterator to the end, so the error has to be checked
        // after the loop, or a partial listing would pass for a whole one.
        for (const std::filesystem::directory_iterator end; !error && it != end; it.increment(error)) {
            // A separate error code lets an entry whose type cannot be read be skipped without
            // ending the walk.
            std::error_code kind;
            if (it->is_regular_file(kind)) names.push_back(it->path().filename().string());
        }
        if (error) return std::nullopt;
        std::sort(names.begin(), names.end());
        return names;
    }
    // The folder as a path from the index's root; a folder outside it has no files listed.
    const std::string normal = NormalFolder(folder);
    std::string relative;
    if (!indexRoot->empty()) {
        // The added slash keeps a sibling out: with root "data", "data2/x" does not match, but
        // "data/levels" does and becomes "levels" below, cut after 4 + 1 characters. The root
        // itself becomes "".
        if (normal != *indexRoot && normal.rfind(*indexRoot + "/", 0) != 0) return std::nullopt;
        relative = normal.size() > indexRoot->size() ? normal.substr(indexRoot->size() + 1) : std::string();
    } else {
        relative = normal;
    }
    const std::string file =
        indexRoot->empty() ? std::string(DataIndex::FILE_NAME) : *indexRoot + "/" + DataIndex::FILE_NAME;
    const FileRead read = Read(file, DataReader::MAX_FILE_BYTES);
    if (!read.Ok()) {
        Log::Error(fmt::format("{}: {}; no data folder can be listed", file,
                               read.Describe(DataReader::MAX_FILE_BYTES)));
        return std::nullopt;
    }
    const std::optional<DataIndex> index = DataIndex::Parse(read.bytes, file);
    if (!index) return std::nullopt;
    return index->List(relative);
}

} // namespace engine
