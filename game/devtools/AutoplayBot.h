// The bot of --autoplay. It plays through the real input path: it presses and lifts finger `kFingerId` on the
// engine's TouchInput as its policy decides, exactly as a player's finger would arrive. It plays
// `levelsToPlay` levels (0: until the game quits), writes one line per level (number, level index, file,
// finished or crashed, simulated time, coins) and a total to `out`, and then quits the engine.
// Until the level transition exists the bot stands in for it: when the finish lap is complete, or one second
// after a crash, it calls LoadLevelFromData() of the level controller itself, which loads the next level
// after a finish (the index was advanced and stored at the finish line) and the same level again after a
// crash. With `handFromReplay` the fingers come from a replay file and the bot only keeps the level flow and
// the lines, so a recorded bot run can be replayed through the same level changes. Hooks: OnCreate
// (subscribes to level loads), OnFrame (finger, end of level), OnDestroy (the total of a run stopped early).
// Peers: levelController, boat and gameController from the registry; TouchInput; ObstaclePolicy by default.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/devtools/AutoplayPolicy.h"

#include <glm/glm.hpp>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class AutoplayBot : public engine::Component {
public:
    static constexpr int kFingerId = 0;
    // Seconds of real time between a crash and the bot's reload, as the game-over screen would wait.
    static constexpr double kCrashWait = 1.0;
    // Frames without a level to play (none loads, or the level order has nothing left) before the bot gives
    // up and quits rather than waiting forever.
    static constexpr int kGiveUpFrames = 120;

    struct Result {
        int number = 0;     // 1 for the first level the bot played
        int levelIndex = 0; // the level controller's index when the level was loaded
        std::string file;   // the level's data file, or its name when it has none
        bool finished = false;
        std::optional<double> finishLineTime; // seconds of game time from the load to the finish line
        double time = 0.0;                    // seconds of game time from the load to the level's end
        int coins = 0;                        // coins gained meanwhile
    };

    int levelsToPlay = 0;                   // 0: no limit
    bool handFromReplay = false;            // the fingers come from a replay; the bot never touches
    std::unique_ptr<AutoplayPolicy> policy; // ObstaclePolicy when none is given before the creation step
    std::ostream* out = nullptr;            // standard output when unset
    glm::vec2 fingerAt{360.0f, 900.0f};     // screen pixels

    const std::vector<Result>& Results() const { return results; }
    bool Done() const { return done; }

    static std::string FormatResult(const Result& result, int levelsToPlay);
    static std::string FormatTotal(const std::vector<Result>& results, int levelsToPlay, bool stoppedEarly);

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void LevelLoaded();
    void BoatSpawned();
    void EndLevel(bool finished);
    void GiveUp();
    void SetFinger(bool down);
    std::ostream& Out() const;
    int Coins() const;
    double Now() const;

    std::vector<Result> results;
    Result current;
    bool playing = false;    // a level is loaded and its result is not yet written
    double levelStart = 0.0; // game time of the load
    std::optional<double> crashRealTime;
    bool fingerDown = false;
    int framesWithoutLevel = 0;
    std::int64_t pressFrame = 0;
    int coinsAtStart = 0;
    bool done = false;
    bool totalWritten = false;
    engine::Subscription levelLoaded;
    engine::Subscription boatSpawned;
};

} // namespace game
