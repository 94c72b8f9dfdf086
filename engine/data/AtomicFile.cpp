/*
 * Writes new contents to a temporary in the target's folder, syncs and closes it, then renames it
 * over the target. Replace runs these steps in order, and a failure up to and including the rename
 * unlinks the temporary and reports the step. RemoveTemporaries matches the name pattern that
 * TemporaryPath produces, so the two must change together.
 */
#include "engine/data/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

constexpr const char* TEMPORARY_MARK = ".tmp-";

std::string ErrorText(int error) {
    return std::strerror(error);
}

} // namespace

std::filesystem::path AtomicFile::TemporaryPath(const std::filesystem::path& file) {
    std::filesystem::path temporary = file;
    // For process 123, save.json becomes save.json.tmp-123. Staying in the same folder keeps both
    // names on one file system, which rename needs.
    temporary += fmt::format("{}{}", TEMPORARY_MARK, static_cast<long>(::getpid()));
    return temporary;
}

bool AtomicFile::WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take only part of the bytes, so the next one starts where this one stopped.
        done += static_cast<std::size_t>(put);
    }
    return true;
}

bool AtomicFile::Replace(const std::filesystem::path& file, std::string_view bytes, std::string& failure,
                         bool syncFolder) {
    const std::filesystem::path temporary = TemporaryPath(file);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        failure = fmt::format("cannot create {}: {}", temporary.string(), ErrorText(errno));
        return false;
    }
    const auto abandon = [&](const char* step) {
        // The message is built before close and unlink, either of which could overwrite errno.
        failure = fmt::format("{} {} failed: {}", step, temporary.string(), ErrorText(errno));
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    };
    if (!WriteAll(fd, bytes)) return abandon("writing");
    // The bytes must reach storage before the rename; otherwise a crash could leave the final name
    // on a file with missing contents.
    if (::fsync(fd) != 0) return abandon("syncing");
    // Handled apart from abandon, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        failure = fmt::format("closing {} failed: {}", temporary.string(), ErrorText(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        failure =
            fmt::format("renaming {} to {} failed: {}", temporary.string(), file.string(), ErrorText(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    if (syncFolder) {
        const std::filesystem::path folder = file.parent_path();
        const int folderFd =
            ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderFd >= 0) {
            ::fsync(folderFd);
            ::close(folderFd);
        }
    }
    return true;
}

void AtomicFile::RemoveTemporaries(const std::filesystem::path& file) {
    // The prefix stops before the process number, so temporaries of other runs match too.
    const std::string prefix = file.filename().string() + TEMPORARY_MARK;
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->path().filename().string().rfind(prefix, 0) == 0) {
            // A separate error code, so one file that can't be removed doesn't end the loop.
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
}

} // namespace engine
