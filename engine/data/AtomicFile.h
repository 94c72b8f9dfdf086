// Replaces a file's bytes all at once: they go to a temporary beside it (one name per process, so two runs
// sharing a folder never write into each other's), which is synced and then renamed over the file. A
// reader, or the next start after a crash, finds the old file or the new one, never part of either. What
// a write cut short leaves behind is only a temporary, which RemoveTemporaries clears.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
public:
    // The temporary this process writes `file`'s new bytes to.
    static std::filesystem::path TemporaryPath(const std::filesystem::path& file);
    // Writes `bytes` over `file`; with `syncFolder` the rename itself is made durable too (a folder that
    // cannot be synced is no failure: the rename has happened either way). False with `failure` naming the
    // step, the path and the system's reason; the file is then as it was and no temporary is left.
    static bool Replace(const std::filesystem::path& file, std::string_view bytes, std::string& failure,
                        bool syncFolder = true);
    // Removes every temporary of `file` in its folder, from this process or an earlier one.
    static void RemoveTemporaries(const std::filesystem::path& file);
    // Writes all of `bytes` to an open descriptor, going on after interrupted or partial writes.
    static bool WriteAll(int fd, std::string_view bytes);
};

} // namespace engine
