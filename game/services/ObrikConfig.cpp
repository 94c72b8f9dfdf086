/*
 * Fills the attribution key at construction and tests the shape of both keys by length and
 * character set. CheckKeys reports what it finds and returns the result; it neither corrects a key
 * nor stops the start-up.
 */
#include "game/services/ObrikConfig.h"

#include "engine/core/Log.h"
#include "game/core/BuildInfo.h"

#include <algorithm>
#include <fmt/format.h>

namespace game {

ObrikConfig::ObrikConfig() : attributionApiKey(BuildInfo::AttributionApiKey()) {}

bool ObrikConfig::IsWellFormedAppKey(std::string_view key) {
    // The length test also rejects an empty key, which std::all_of alone would accept because it
    // is true for an empty range.
    return key.size() == 7 &&
           std::all_of(key.begin(), key.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool ObrikConfig::IsWellFormedAttributionApiKey(std::string_view key) {
    return key.size() == 32 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

bool ObrikConfig::CheckKeys() const {
    // Starts as true and is only ever lowered, so a bad first key does not hide a bad second one.
    bool ok = true;
    if (!IsWellFormedAppKey(appKey)) {
        engine::Log::Warning(
            fmt::format("[Obrik] appKey is malformed ({} characters): expected 7 lowercase letters "
                        "(build setting RIVERSWEEP_APP_KEY)",
                        appKey.size()));
        ok = false;
    }
    if (!IsWellFormedAttributionApiKey(attributionApiKey)) {
        // The key itself stays out of the log.
        engine::Log::Warning(
            fmt::format("[Obrik] attributionApiKey is malformed ({} characters): expected 32 "
                        "uppercase letters and digits (build setting RIVERSWEEP_ATTRIBUTION_KEY)",
                        attributionApiKey.size()));
        ok = false;
    }
    return ok;
}

} // namespace game
