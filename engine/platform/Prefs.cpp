#include "engine/platform/Prefs.h"

#include "engine/core/Log.h"
#include "engine/data/AtomicFile.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string ErrorText(int error) {
    return std::strerror(error);
}

// Reads a whole regular file. Returns 0 on success, otherwise the errno-style reason; `notRegular` is set
// when the path exists but is no file (a folder, a device).
int ReadWholeFile(const fs::path& path, std::string& text, bool& notRegular, bool& tooLarge) {
    notRegular = false;
    tooLarge = false;
    // Non-blocking, so that a pipe or a device in the store's place is refused instead of waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return errno;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        notRegular = true;
        ::close(fd);
        return EISDIR;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > Prefs::MAX_FILE_BYTES) {
        tooLarge = true;
        ::close(fd);
        return 0;
    }
    text.clear();
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            return error;
        }
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > Prefs::MAX_FILE_BYTES) {
            tooLarge = true;
            break;
        }
    }
    ::close(fd);
    return 0;
}

} // namespace

Prefs::~Prefs() {
    try {
        if (dirty && IsFileBacked()) Flush();
    } catch (...) {
        // A destructor must not throw; the failure has been logged by Flush where it could be.
    }
}

Prefs::LoadResult Prefs::Load(const fs::path& path) {
    values.clear();
    dirty = false;
    failing = false;
    readOnly = false;
    file = path;
    // A store that is a symbolic link is saved through it: the link stays and its target is replaced.
    std::error_code linkError;
    if (fs::is_symlink(file, linkError)) {
        fs::path target = fs::read_symlink(file, linkError);
        if (!linkError) {
            if (target.is_relative()) target = file.parent_path() / target;
            Log::Info(fmt::format("Preference store {} is a link to {}; saving to its target", path.string(),
                                  target.string()));
            file = target.lexically_normal();
        }
    }

    std::string text;
    bool notRegular = false;
    bool tooLarge = false;
    const int error = ReadWholeFile(file, text, notRegular, tooLarge);
    if (error == ENOENT) {
        RemoveLeftoverTemporaries();
        return LoadResult::Fresh;
    }
    if (error != 0) {
        readOnly = true;
        Log::Error(fmt::format("Preference store {}: cannot be read ({}); running on defaults, changes made "
                               "in this run are not saved",
                               file.string(), notRegular ? "not a regular file" : ErrorText(error)));
        return LoadResult::Unavailable;
    }
    RemoveLeftoverTemporaries();
    if (tooLarge) {
        MoveAside(fmt::format("larger than {} bytes", MAX_FILE_BYTES));
        return LoadResult::Recovered;
    }

    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        MoveAside(text.empty() ? "the file is empty" : "not valid JSON (truncated or damaged)");
        return LoadResult::Recovered;
    }
    if (!root.is_object()) {
        MoveAside("not a JSON object");
        return LoadResult::Recovered;
    }
    const auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer() ||
        version->get<std::int64_t>() != FORMAT_VERSION) {
        MoveAside(fmt::format("version: missing or not {}", FORMAT_VERSION));
        return LoadResult::Recovered;
    }
    const auto entries = root.find("entries");
    if (entries == root.end() || !entries->is_object()) {
        MoveAside("entries: missing or not an object");
        return LoadResult::Recovered;
    }
    for (const auto& [key, value] : entries->items()) {
        if (value.is_string()) {
            values.emplace(key, value.get<std::string>());
            continue;
        }
        if (value.is_number_integer()) {
            // Unsigned JSON numbers report as integers too; read both through the widest signed type that
            // holds every int, and reject what does not fit rather than wrapping it.
            const bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <= INT_MAX
                                                         : value.get<std::int64_t>() >= INT_MIN &&
                                                               value.get<std::int64_t>() <= INT_MAX;
            if (fits) {
                values.emplace(key, static_cast<int>(value.get<std::int64_t>()));
                continue;
            }
        }
        Log::Warning(
            fmt::format("{}: entries.{}: not a 32-bit integer or a string; ignored", file.string(), key));
    }
    return LoadResult::Loaded;
}

// A key that holds a string gives the default; nothing is converted.
int Prefs::GetInt(std::string_view key, int defaultValue) const {
    const auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const int* stored = std::get_if<int>(&it->second);
    return stored ? *stored : defaultValue;
}

// Storing the same number again leaves dirty alone and spares a save. A key that held a string
// changes its type to integer.
void Prefs::SetInt(std::string_view key, int value) {
    const auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), value);
    } else {
        if (const int* stored = std::get_if<int>(&it->second); stored && *stored == value) return;
        it->second = value;
    }
    dirty = true;
}

// Returns a copy, so the result outlives later changes to the store.
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values.find(key);
    if (it == values.end()) return std::string(defaultValue);
    const std::string* stored = std::get_if<std::string>(&it->second);
    return stored ? *stored : std::string(defaultValue);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    const auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), std::string(value));
    } else {
        if (const std::string* stored = std::get_if<std::string>(&it->second); stored && *stored == value)
            return;
        it->second = std::string(value);
    }
    dirty = true;
}

// True for either type, so GetInt can still return its default for a key reported here.
bool Prefs::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

bool Prefs::HoldsString(std::string_view key) const {
    const auto it = values.find(key);
    return it != values.end() && std::holds_alternative<std::string>(it->second);
}

void Prefs::DeleteKey(std::string_view key) {
    const auto it = values.find(key);
    // Removing an absent key is no change and must not cause a save.
    if (it == values.end()) return;
    values.erase(it);
    dirty = true;
}

void Prefs::DeleteAll() {
    if (values.empty()) return;
    values.clear();
    dirty = true;
}

std::string Prefs::Serialise() const {
    nlohmann::ordered_json entries = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values) {
        if (const int* number = std::get_if<int>(&value))
            entries[key] = *number;
        else
            entries[key] = std::get<std::string>(value);
    }
    nlohmann::ordered_json root;
    root["version"] = FORMAT_VERSION;
    root["entries"] = std::move(entries);
    // Stored text may hold bytes that are not UTF-8 (a cut-off name); they become U+FFFD in the file
    // instead of failing the save.
    return root.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// True means nothing is left to save. After false, dirty is still set, so a later call or the
// destructor tries again.
bool Prefs::Flush() {
    if (!dirty) return true;
    // With no path the store lives in memory only, and dropping the mark counts as success.
    if (file.empty()) {
        dirty = false;
        return true;
    }
    // The file could not be read at load; overwriting it could destroy the player's progress.
    if (readOnly) return false;
    std::string failure;
    if (!Write(failure)) {
        // Only the first of a run of failures is logged, so repeated retries do not fill the log.
        // The next success reports the recovery and arms the message again.
        if (!failing)
            Log::Error(fmt::format("Preference store {}: could not save: {}; the changes are kept and saving "
                                   "is retried",
                                   file.string(), failure));
        failing = true;
        return false;
    }
    if (failing) Log::Info(fmt::format("Preference store {}: saved again", file.string()));
    failing = false;
    dirty = false;
    return true;
}

fs::path Prefs::TemporaryPath() const {
    return AtomicFile::TemporaryPath(file);
}

bool Prefs::Write(std::string& failure) {
    const std::string text = Serialise();
    // What Load would set aside must never be written: the next start would lose all of it.
    if (text.size() > MAX_FILE_BYTES) {
        failure = fmt::format("the store would be {} bytes, more than the {} it can read back", text.size(),
                              MAX_FILE_BYTES);
        return false;
    }
    const fs::path folder = file.parent_path();
    if (!folder.empty()) {
        std::error_code ignored;
        fs::create_directories(folder, ignored);
    }
    return AtomicFile::Replace(file, text, failure);
}

void Prefs::MoveAside(const std::string& reason) {
    // A hard link to a free name, then the store's name removed: a name that is taken is never replaced,
    // however many copies are already there.
    fs::path aside;
    int error = 0;
    for (long n = 1;; ++n) {
        aside = file;
        aside += fmt::format(".corrupt-{}", n);
        if (::link(file.c_str(), aside.c_str()) == 0) {
            error = ::unlink(file.c_str()) == 0 ? 0 : errno;
            break;
        }
        if (errno != EEXIST) {
            error = errno;
            break;
        }
    }
    if (error != 0) {
        // No copy could be made, so the damaged store stays where it is and is not overwritten.
        readOnly = true;
        Log::Warning(fmt::format("Preference store {}: {}; could not move it aside ({}); running on "
                                 "defaults, changes made in this run are not saved",
                                 file.string(), reason, ErrorText(error)));
        return;
    }
    Log::Warning(fmt::format("Preference store {}: {}; moved aside to {}; using defaults", file.string(),
                             reason, aside.string()));
}

fs::path Prefs::KeepDamagedCopy(std::string_view label, std::string_view text) const {
    if (file.empty()) return {};
    std::string name = file.filename().string() + ".";
    for (const char c : label)
        name += std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ? c : '_';
    name += ".damaged-";
    const fs::path folder = file.parent_path();
    for (long n = 1;; ++n) {
        const fs::path copy = folder / fmt::format("{}{}", name, n);
        const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0 && errno == EEXIST) {
            std::string earlier;
            bool notRegular = false;
            bool tooLarge = false;
            if (ReadWholeFile(copy, earlier, notRegular, tooLarge) == 0 && earlier == text) return copy;
            continue;
        }
        if (fd < 0) {
            Log::Warning(fmt::format("Preference store {}: no copy of {} kept: cannot create {}: {}",
                                     file.string(), label, copy.string(), ErrorText(errno)));
            return {};
        }
        const bool written = AtomicFile::WriteAll(fd, text) && ::fsync(fd) == 0;
        if (::close(fd) != 0 || !written) {
            Log::Warning(fmt::format("Preference store {}: no copy of {} kept: writing {} failed: {}",
                                     file.string(), label, copy.string(), ErrorText(errno)));
            ::unlink(copy.c_str());
            return {};
        }
        return copy;
    }
}

void Prefs::RemoveLeftoverTemporaries() const {
    // A temporary only matters until its rename; one that is still there belongs to a save that was cut
    // short, and the store beside it is the last complete one.
    AtomicFile::RemoveTemporaries(file);
}

} // namespace engine
