/*
 * Screens an address by scheme and characters before SDL hands it to the system, and keeps the
 * accepted ones in order. Open runs IsAllowed first, so a refused address is neither started nor
 * recorded; Install keeps one instance per engine.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <algorithm>
#include <memory>

namespace engine {

UrlOpener& UrlOpener::Install(Engine& engine, bool openInSystem) {
    if (auto* existing = engine.GetSystem<UrlOpener>()) return *existing;
    return engine.AddSystem(std::make_unique<UrlOpener>(openInSystem));
}

UrlOpener* UrlOpener::Find(const Engine& engine) {
    return engine.GetSystem<UrlOpener>();
}

bool UrlOpener::IsAllowed(std::string_view url) {
    const std::size_t colon = url.find(':');
    // A colon must exist with something after it: "https:" has its colon at 5 and size 6, so it is
    // refused.
    if (colon == std::string_view::npos || colon + 1 >= url.size()) return false;
    const std::string_view scheme = url.substr(0, colon);
    if (std::find(std::begin(ALLOWED_SCHEMES), std::end(ALLOWED_SCHEMES), scheme) ==
        std::end(ALLOWED_SCHEMES))
        return false;
    // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
    // control characters.
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7f'; });
}

bool UrlOpener::Open(std::string_view url) {
    if (!IsAllowed(url)) {
        Log::Warning("[Platform] Refused to open '" + std::string(url) +
                     "': only https, market and itms-apps addresses are opened");
        return false;
    }
    // SDL needs a terminated string, which a string_view does not promise.
    const std::string address(url);
    if (!openInSystem) {
        Log::Info("[Platform] Open URL (not started in this run): " + address);
        opened.push_back(address);
        return true;
    }
    if (SDL_OpenURL(address.c_str()) != 0) {
        Log::Warning("[Platform] The system could not open " + address + ": " + SDL_GetError());
        return false;
    }
    Log::Info("[Platform] Opened URL " + address);
    opened.push_back(address);
    return true;
}

} // namespace engine
