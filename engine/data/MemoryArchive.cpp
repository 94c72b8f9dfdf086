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
    SDL_RWops* stream = SDL_RWFromConstMem(it->second.data(), static_cast<int>(it->second.size()));
    if (!stream) {
        FileRead read;
        read.problem = FileRead::Problem::Unreadable;
        return read;
    }
    return ReadWholeStream(stream, maxBytes);
}

} // namespace engine
