/*
 * Parses a JSON list of data file paths and answers folder listings from it. Parse drops unusable
 * entries, then sorts and removes duplicates; List relies on that order to return sorted names
 * without sorting again.
 */
#include "engine/data/DataIndex.h"

#include "engine/data/DataReader.h"
#include "engine/data/FileSource.h"

#include <algorithm>
#include <filesystem>

namespace engine {

namespace {

// A relative path that stays inside the data folder and names a file in it.
bool InsideTheFolder(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.back() == '/' || path.find('\\') != std::string::npos)
        return false;
    // "a//b", "./a" and "a/../b" all change when normalized and are refused, so a file has one
    // spelling. "../a" is already normal, hence the separate test of the first part.
    const std::filesystem::path normal = std::filesystem::path(path).lexically_normal();
    return normal.generic_string() == path && *normal.begin() != "..";
}

} // namespace

std::optional<DataIndex> DataIndex::Parse(std::string_view text, const std::string& file) {
    DataReader reader(file);
    const DataReader::Outcome outcome(reader, "no data folder can be listed");
    const std::optional<DataReader::Json> root = reader.Parse(text);
    if (!root || !reader.IsObject(*root) || !reader.ExactVersion(*root, VERSION)) return std::nullopt;
    const DataReader::Json* entries = reader.Array(*root, "", "files", DataReader::Need::Required);
    if (!entries) return std::nullopt;
    DataIndex index;
    for (std::size_t i = 0; i < entries->size(); ++i) {
        const DataReader::Json& entry = (*entries)[i];
        if (!entry.is_string() || !InsideTheFolder(entry.get<std::string>())) {
            // Replaces the outer outcome text for this one message; it is dropped again at the end
            // of the block.
            const DataReader::Outcome skipped(reader, "the entry is left out");
            reader.Error(DataReader::Item("files", i), "expected a relative path inside the data folder");
            continue;
        }
        index.files.push_back(entry.get<std::string>());
    }
    std::sort(index.files.begin(), index.files.end());
    index.files.erase(std::unique(index.files.begin(), index.files.end()), index.files.end());
    return index;
}

std::optional<std::vector<std::string>> DataIndex::List(const std::string& folder) const {
    const std::string normal = FileSource::NormalFolder(folder);
    // The slash keeps folder "maps" from matching "maps2/a.json".
    const std::string prefix = normal.empty() ? std::string() : normal + "/";
    bool found = normal.empty();
    std::vector<std::string> names;
    for (const std::string& path : files) {
        if (path.rfind(prefix, 0) != 0) continue;
        found = true;
        const std::string_view rest = std::string_view(path).substr(prefix.size());
        // With "a/b.txt" and "a/c/d.txt", listing "a" gives only "b.txt"; the deeper file still
        // counts as proof that the folder exists.
        if (rest.find('/') == std::string_view::npos) names.emplace_back(rest);
    }
    // A folder holding only subfolders gives an empty list, not nothing. The root counts as found
    // even when the index is empty.
    if (!found) return std::nullopt;
    return names;
}

} // namespace engine
