// The key-value preference store: integers and strings by string key, kept in memory and persisted to one
// JSON file. A key holds one value of one kind; reading it as the other kind gives the caller's default.
// Saving writes a temporary file beside the store, syncs it and renames it over the old one, so a crash or
// kill mid-save leaves either the old or the new store, never a torn one. PrefsFlusher decides when to save;
// Flush() saves now (suspend). Without Load() the store lives in memory only (tests, headless runs).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Prefs {
public:
    enum class LoadResult {
        Loaded,     // the file was read
        Fresh,      // no file yet: an empty store that is created on the first save
        Recovered,  // the file was unreadable as a store; it was moved aside and the store starts empty
        Unavailable // the file exists but cannot be opened; the store runs in memory and never overwrites it
    };

    // The "version" member of the file; a file with another version is moved aside like a corrupt one.
    static constexpr int FORMAT_VERSION = 1;
    // A store is a few kilobytes; anything this large is not ours and is not read into memory.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 16u * 1024u * 1024u;

    Prefs() = default;
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;
    // Saves what is still unsaved (a last chance for changes made after the engine's shutdown).
    ~Prefs();

    // Binds the store to `file` and replaces the contents with the file's. Never throws.
    LoadResult Load(const std::filesystem::path& file);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    // The key holds a string (not an integer).
    bool HoldsString(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Something changed since the last successful save.
    bool IsDirty() const { return dirty; }
    // Saves now if something changed. Returns false only when a save was needed and failed (logged); the
    // changes then stay pending. In memory mode there is nothing to write and it returns true.
    bool Flush();

    bool IsFileBacked() const { return !file.empty() && !readOnly; }
    const std::filesystem::path& File() const { return file; }

    // The file's text for the current contents (also what Flush writes).
    std::string Serialise() const;

    // Keeps `text`, a stored value the game could not use, in a new file beside the store named after
    // `label` ("prefs.json.LEVEL_DATA.damaged-1"); an earlier copy is never overwritten, and a text already
    // kept is not kept twice. Returns the copy's path, or empty when the store has no file or the copy
    // failed (logged then).
    std::filesystem::path KeepDamagedCopy(std::string_view label, std::string_view text) const;

private:
    using Value = std::variant<int, std::string>;

    bool Write(std::string& failure);
    void MoveAside(const std::string& reason);
    void RemoveLeftoverTemporaries() const;
    std::filesystem::path TemporaryPath() const;

    std::map<std::string, Value, std::less<>> values;
    std::filesystem::path file;
    bool readOnly = false;
    bool dirty = false;
    // A failing save is logged once; the following ones stay quiet until a save succeeds again.
    bool failing = false;
};

} // namespace engine
