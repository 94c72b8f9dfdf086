/*
 * Turns an open SDL stream into a byte buffer, closing the stream on each path, so the caller must
 * not touch it afterwards.
 */
#include "engine/data/StreamReading.h"

#include <SDL.h>

namespace engine {

FileRead ReadWholeStream(SDL_RWops* stream, std::uintmax_t maxBytes) {
    FileRead read;
    const Sint64 size = SDL_RWsize(stream);
    if (size < 0) {
        SDL_RWclose(stream);
        read.problem = FileRead::Problem::Unreadable;
        return read;
    }
    read.size = static_cast<std::uintmax_t>(size);
    if (read.size > maxBytes) {
        SDL_RWclose(stream);
        read.problem = FileRead::Problem::TooLarge;
        return read;
    }
    read.bytes.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    // One read may deliver less than asked, so the loop resumes at done; zero means end or error,
    // and a short buffer is dropped below.
    while (done < read.bytes.size()) {
        const std::size_t got = SDL_RWread(stream, read.bytes.data() + done, 1, read.bytes.size() - done);
        if (got == 0) break;
        done += got;
    }
    SDL_RWclose(stream);
    if (done != read.bytes.size()) {
        read.bytes.clear();
        read.problem = FileRead::Problem::Unreadable;
    }
    return read;
}

} // namespace engine
