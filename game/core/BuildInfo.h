// What this binary was built as: its version and the publisher keys given to the build.
#pragma once

#include <string_view>

namespace game {

struct BuildInfo {
    static std::string_view Version();
    static std::string_view BuildType();
    static std::string_view AndroidAppKey();
    static std::string_view AttributionApiKey();
    // Whether the debug button and menu are part of this build: desktops and every build but a phone's
    // release (the RIVERSWEEP_DEVELOPER_TOOLS setting).
    static bool DeveloperTools();
    // The identifier of the game in the app stores (com.riversweep.game by default).
    static std::string_view ApplicationId();
};

} // namespace game
