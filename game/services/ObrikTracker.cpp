/*
 * Reports level results and app ratings to the publisher SDK through the Obrik facade, then writes
 * a readable line to the log for each.
 */
#include "game/services/ObrikTracker.h"

#include "engine/core/Log.h"
#include "game/services/Obrik.h"

#include <fmt/format.h>

namespace game {
namespace {

constexpr const char* LOG_TAG = "<color=green>[ObrikTracker] </color>";

}

void ObrikTracker::LevelStarted(int level) {
    Obrik::trackLevelStarted(level);
    engine::Log::Info(fmt::format("{}Level {} started.", LOG_TAG, level));
}

void ObrikTracker::LevelCompleted(int level, int score) {
    Obrik::trackLevelCompleted(level, score);
    engine::Log::Info(fmt::format("{}Level {} completed with score {}.", LOG_TAG, level, score));
}

void ObrikTracker::LevelFailed(int level, int score) {
    Obrik::trackLevelFailed(level, score);
    engine::Log::Info(fmt::format("{}Level {} failed with score {}.", LOG_TAG, level, score));
}

// Unlike the level events, a rating goes out as a generic event named "rate_app" with the rating
// as its integer parameter, passed on without a range check here.
void ObrikTracker::GameRateAndroid(int rating) {
    Obrik::trackEvent("rate_app", rating);
    engine::Log::Info(fmt::format("{}Rating app with rating: {}.", LOG_TAG, rating));
}

} // namespace game
