/*
 * Hands out values that the build settings' macros fix at compile time, so none can change during
 * a run.
 */
#include "game/core/BuildInfo.h"

#include "game/core/BuildSettings.h"

namespace game {

std::string_view BuildInfo::Version() {
    return RIVERSWEEP_VERSION;
}
std::string_view BuildInfo::BuildType() {
    return RIVERSWEEP_BUILD_TYPE;
}
std::string_view BuildInfo::AndroidAppKey() {
    return RIVERSWEEP_APP_KEY;
}
std::string_view BuildInfo::AttributionApiKey() {
    return RIVERSWEEP_ATTRIBUTION_KEY;
}
bool BuildInfo::DeveloperTools() {
    // A value of 1 turns the tools on; 0 or another number leaves them off.
    return RIVERSWEEP_DEVELOPER_TOOLS == 1;
}

std::string_view BuildInfo::ApplicationId() {
    return RIVERSWEEP_APPLICATION_ID;
}

} // namespace game
