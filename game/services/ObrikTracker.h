// Forwards the game's level and rating events to the publisher SDK, then logs one line for each. Callers
// pass the 1-based level number (level index plus one) and a score of 0.
#pragma once

namespace game {

class ObrikTracker {
public:
    static void LevelStarted(int level);
    static void LevelCompleted(int level, int score);
    static void LevelFailed(int level, int score);
    // The chosen star count of the rate screen.
    static void GameRateAndroid(int rating);
};

} // namespace game
