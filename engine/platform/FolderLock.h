// Holds a folder for one process: an advisory lock on a file in it, taken without waiting and released
// when the holder goes (or the process ends, killed or not, so a lock is never left behind).
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class FolderLock {
public:
    static constexpr const char* LOCK_FILE = ".lock";

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the folder. False when another holder has it, or the lock file cannot be opened; `why` then
    // says which.
    bool Take(const std::filesystem::path& folder, std::string& why);
    void Release();
    bool Held() const { return fd >= 0; }

private:
    int fd = -1;
};

} // namespace engine
