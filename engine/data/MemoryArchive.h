// Files held in memory under their paths: a whole data folder packed into one blob, or the files of a test.
// Reads go through SDL's memory streams, the same reading path as the platform's files.
#pragma once

#include "engine/data/FileSource.h"

#include <map>
#include <string>

namespace engine {

class MemoryArchive : public FileSource {
public:
    void Add(std::string path, std::string bytes) { files[std::move(path)] = std::move(bytes); }

    FileRead Read(const std::string& path, std::uintmax_t maxBytes) const override;
    bool Exists(const std::string& path) const override { return files.count(path) != 0; }
    // The keys directly under `folder`, taking the archive's paths as a tree; a folder exists while a key
    // lies under it.
    std::optional<std::vector<std::string>> List(const std::string& folder) const override;

private:
    std::map<std::string, std::string, std::less<>> files;
};

} // namespace engine
