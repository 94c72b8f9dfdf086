/*
 * Serves files from a sorted map keyed by path. A read looks up its path exactly as given, while a
 * listing normalises the folder first, so keys must be added in normal form, without "./", to be
 * found both ways.
 */
#include "engine/data/MemoryArchive.h"

#include "engine/data/StreamReading.h"

#include <SDL.h>

namespace engine {

FileRead MemoryArchive::Read(const std::string& path, std::uintmax_t maxBytes) const {
    const auto it = files.find(path);
    if (it == files.end()) {
        FileRead read;
        read.problem = FileRead::Problem::Missing;
        return read;
    }
    if (it->second.size() > maxBytes) {
        FileRead read;
        read.problem = FileRead::Problem::TooLarge;
        read.size = it->second.size();
        return read;
    }
    // SDL's memory streams refuse an empty block; an empty file needs no stream.
    if (it->second.empty()) return {};
    // The stream borrows the map entry's bytes without copying them, so the entry must stay
    // unchanged until the read ends.
    SDL_RWops* stream = SDL_RWFromConstMem(it->second.data(), static_cast<int>(it->second.size()));
    if (!stream) {
        FileRead read;
        read.problem = FileRead::Problem::Unreadable;
        return read;
    }
    return ReadWholeStream(stream, maxBytes);
}

std::optional<std::vector<std::string>> MemoryArchive::List(const std::string& folder) const {
    const std::string normal = NormalFolder(folder);
    const std::string prefix = normal.empty() ? std::string() : normal + "/";
    std::vector<std::string> names;
    bool found = normal.empty();
    // Keys sharing a prefix are neighbours in the map, so the walk stops at the first one without
    // it, and names come out sorted. For "a", the key "a/b.json" gives "b.json", while
    // "a/c/d.json" only proves that the folder exists.
    for (auto it = files.lower_bound(prefix); it != files.end() && it->first.rfind(prefix, 0) == 0; ++it) {
        found = true;
        const std::string_view rest = std::string_view(it->first).substr(prefix.size());
        if (!rest.empty() && rest.find('/') == std::string_view::npos) names.emplace_back(rest);
    }
    if (!found) return std::nullopt;
    return names;
}

} // namespace engine
