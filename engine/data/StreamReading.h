// Reads a whole SDL stream into memory and closes it, refusing one larger than the limit before reading it.
#pragma once

#include "engine/data/FileSource.h"

#include <cstdint>

struct SDL_RWops;

namespace engine {

FileRead ReadWholeStream(SDL_RWops* stream, std::uintmax_t maxBytes);

} // namespace engine
