// Every reader of outside or stored data, as one table that both the fuzz program and the corpus test walk.
// Each check feeds one input to a real loader and returns what went wrong, or nothing: beyond not
// crashing, a rejected input must change nothing (defaults kept, the stored text untouched) and an accepted
// one must read back equal after a save. Adding a loader is one row in the table of FuzzLoaders.cpp (and
// a seed folder in tests/fixtures/fuzz/ named after it).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzing {

struct FuzzLoader {
    const char* name; // also the seed folder's name
    std::optional<std::string> (*check)(std::string_view input);
};

const std::vector<FuzzLoader>& FuzzLoaders();
const FuzzLoader* FindFuzzLoader(std::string_view name);

} // namespace fuzzing
