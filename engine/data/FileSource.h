// Where the game's shipped files (levels, models, presets, skins, sounds, fonts, tuning) are read from: the
// platform's own files by default (PlatformFiles: SDL's file streams, which read a desktop folder and an
// Android package's assets alike), or an in-memory archive (MemoryArchive). Readers take a source and read
// a whole file at a time; data files are small.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct FileRead {
    enum class Problem {
        None,
        Missing,    // no such file
        Folder,     // a folder where a file should be
        NotAFile,   // a device, a pipe: never opened, so never waited on
        TooLarge,   // larger than the reader accepts; not read into memory
        Unreadable, // there, but opening or reading it failed
    };
    Problem problem = Problem::None;
    std::string bytes;       // the whole file when problem is None
    std::uintmax_t size = 0; // the size found, also when TooLarge

    bool Ok() const { return problem == Problem::None; }
    // "file not found", "is a folder, not a file", "not a regular file; refused", "N bytes is too large for a
    // data file", "cannot be read".
    std::string Describe(std::uintmax_t maxBytes) const;
};

class FileSource {
public:
    virtual ~FileSource() = default;
    // The whole file at `path`, when it is at most `maxBytes` long.
    virtual FileRead Read(const std::string& path, std::uintmax_t maxBytes) const = 0;
    virtual bool Exists(const std::string& path) const = 0;
    // The names of the files directly inside `folder` (not its subfolders), sorted; nothing when there is no
    // such folder or it cannot be listed. The folder is a path as Read takes it ("" or "." is the root).
    virtual std::optional<std::vector<std::string>> List(const std::string& folder) const = 0;

    // `folder` as the listings compare it: no "./" or "..", no trailing slash, "" for the root.
    static std::string NormalFolder(const std::string& folder);

    // The platform's files (PlatformFiles), shared by every reader; it holds no state.
    static const FileSource& Platform();
};

} // namespace engine
