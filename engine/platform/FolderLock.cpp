/*
 * Holds an exclusive flock on a lock file in a folder for as long as the descriptor stays open; a
 * second taker is refused at once instead of waiting.
 */
#include "engine/platform/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

FolderLock::~FolderLock() {
    Release();
}

bool FolderLock::Take(const std::filesystem::path& folder, std::string& why) {
    // flock treats two opens in one process as rivals, so the old lock goes first.
    Release();
    const std::filesystem::path file = folder / LOCK_FILE;
    const int opened = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (opened < 0) {
        why = "cannot open " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(opened, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close, which may overwrite errno.
        const int error = errno;
        ::close(opened);
        why = error == EWOULDBLOCK ? std::string("another game is running on it")
                                   : "cannot lock " + file.string() + ": " + std::strerror(error);
        return false;
    }
    fd = opened;
    return true;
}

void FolderLock::Release() {
    if (fd < 0) return;
    ::close(fd);
    fd = -1;
}

} // namespace engine
