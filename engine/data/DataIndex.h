// The list of every shipped data file, committed beside them as index.json: an Android package's assets can
// be read by path but not listed, so the platform's files list a data folder there from this index. The
// index is written by cmake/DataIndex.cmake; a ctest fails when it no longer matches the data folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DataIndex {
public:
    static constexpr const char* FILE_NAME = "index.json";
    static constexpr int VERSION = 1;

    // The index in `text`; nothing after one logged error naming `file`. An entry that is not a plain path
    // inside the data folder is logged and left out.
    static std::optional<DataIndex> Parse(std::string_view text, const std::string& file);

    // The names of the files directly inside `folder` (a path from the data folder), sorted; nothing when no
    // file lies anywhere under it.
    std::optional<std::vector<std::string>> List(const std::string& folder) const;
    // Every file, as a sorted path from the data folder.
    const std::vector<std::string>& Files() const { return files; }

private:
    std::vector<std::string> files;
};

} // namespace engine
