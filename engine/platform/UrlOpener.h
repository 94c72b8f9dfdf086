// Opens web and store addresses in the system's handler (the browser, the phone's store app) through SDL.
// Only addresses of the schemes in ALLOWED_SCHEMES are opened; anything else is refused with a warning, so an
// address that came from outside the build can never start a local program or open a file. Headless runs
// install it with `openInSystem` off: the address is logged and kept in Opened() but nothing is started.
#pragma once

#include "engine/core/EngineSystem.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

class UrlOpener : public EngineSystem {
public:
    static constexpr std::string_view ALLOWED_SCHEMES[] = {"https", "market", "itms-apps"};

    explicit UrlOpener(bool openInSystem) : openInSystem(openInSystem) {}

    // Adds the system to the engine (or returns the one already there, unchanged).
    static UrlOpener& Install(Engine& engine, bool openInSystem);
    static UrlOpener* Find(const Engine& engine);

    // True when the address was handed on (or, without the system handler, accepted and logged).
    bool Open(std::string_view url);
    // The scheme is one of ALLOWED_SCHEMES and the address has no spaces or control characters.
    static bool IsAllowed(std::string_view url);
    // Every address accepted so far, in order.
    const std::vector<std::string>& Opened() const { return opened; }

private:
    bool openInSystem;
    std::vector<std::string> opened;
};

} // namespace engine
