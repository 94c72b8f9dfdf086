/*
 * Adds the application key to a record whose constructor has filled the attribution key, then
 * starts the SDK before asking it about premium.
 */
#include "game/services/ObrikApp.h"

#include "game/core/BuildInfo.h"
#include "game/services/Obrik.h"
#include "game/services/ObrikConfig.h"

namespace game {

std::string ObrikApp::AndroidAppKey() {
    return std::string(BuildInfo::AndroidAppKey());
}

void ObrikApp::init() {
    ObrikConfig config;
    config.appKey = AndroidAppKey();
    Obrik::init(config);
    if (!Obrik::isPremium()) Obrik::showBanner();
}

} // namespace game
