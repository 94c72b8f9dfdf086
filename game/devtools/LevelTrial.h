// One headless attempt at one level through the real game code: a fresh engine on the virtual clock with
// touch input, physics and tweens; the start-up component, the game controller, the effects container, the
// boat (body, hull, the driving model with the given tuning, the finger binding, its visual) and a level
// controller whose only level is the one tried; and the autoplay bot, whose ObstaclePolicy plays the given
// schedule and decides the groups beyond it by forecast. The finger goes through TouchInput like a player's.
// Every attempt starts from scratch with the same seeds, so the same schedule gives the same run.
// The attempt ends with the finish lap, a crash, `maxSeconds` of game time, or (with `stopAfterGroup`)
// as soon as the boat has crossed that group. A memory-only preference store is bound meanwhile; the
// registry is cleared afterwards, so no other game scene may be running.
// Peers: AutoplayBot, ObstaclePolicy, the game's components; WinSearch calls it.
#pragma once

#include "engine/core/Template.h"
#include "game/boat/BoatTuning.h"
#include "game/devtools/ObstacleCourse.h"
#include "game/devtools/ObstaclePolicy.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

class LevelTrial {
public:
    struct Settings {
        BoatTuning tuning;
        // None: a river without trash. The boat swallows trash without losing speed, so it never decides
        // a run; a search leaves it out to go faster.
        std::vector<engine::Template> trashPrefabs;
        float trashDensity = 1.0f;
        unsigned seed = 1;
        double maxSeconds = 240.0; // game time before an attempt is given up
        // The finger stays down from the spawn to the finish line whatever lies ahead (the schedule is
        // not used): does the level stop a player who never lets go?
        bool holdThrough = false;
    };

    struct Outcome {
        bool finished = false; // the finish lap is complete
        bool crashed = false;
        int crashedHazard = -1; // index in `hazards` of the obstacle hit
        int crashedGroup = -1;  // the group it belongs to
        std::string crashedInto;
        std::optional<double> finishLineTime; // game seconds from the load
        double time = 0.0;                    // game seconds from the load to the end of the attempt
        long long frames = 0;
        float progress = 0.0f; // the boat's length fraction on its path at the end
        int groupsCrossed = 0; // groups whose zone the boat left behind alive
        int waitingAt = -1;    // the group it was waiting at when time ran out, or -1
        float riverLength = 0.0f;
        std::vector<ObstacleCourse::Hazard> hazards;
        std::vector<ObstacleCourse::Group> groups;
        std::vector<ObstaclePolicy::GroupRecord> records;

        bool operator==(const Outcome& other) const;
    };

    static Outcome Run(const engine::Template& level, const Settings& settings,
                       const std::vector<int>& schedule, int stopAfterGroup = -1);
};

} // namespace game
