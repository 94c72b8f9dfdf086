/*
 * Copies SDL's folder string into a path and frees it; the temporary strings supply the null
 * terminators that a string_view does not promise.
 */
#include "engine/platform/UserFolder.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <string>

namespace engine {

std::filesystem::path UserFolder::ForApp(std::string_view organisation, std::string_view app) {
    char* raw = SDL_GetPrefPath(std::string(organisation).c_str(), std::string(app).c_str());
    if (!raw) {
        Log::Error(std::string("No per-user save folder: ") + SDL_GetError());
        return {};
    }
    std::filesystem::path folder(raw);
    SDL_free(raw);
    return folder;
}

} // namespace engine
