// Places a level's obstacles, scenery slots and river layers on a generated river from a seed and the level's
// course parameters. The boat cannot steer (it keeps to the river's centre line), so:
//   - static kinds (rocks, buoys, barrels, pillars) stand beside the line, their drawn reach (their
//     ObstacleKind row) plus the hull's half-width plus `staticMargin` clear of every point of it, bends
//     included;
//   - only crossing kinds (rotating bar, double arm, pulsing ball, gate) reach across the line, each drawn
//     until its wait-and-go window (ObstacleWindows) is at least `minWindow`;
//   - after each crossing obstacle the boat has room to be released and stop (the stop distance of a boat at
//     top speed and a reaction's worth more) before the place where it waits for the next one;
//   - nothing stands in the start straight, within 1.5 s of top-speed travel after the spawn point (so every
//     obstacle is seen coming), in the finish straight or near the finish circle.
// Every draw comes from one random stream seeded by the level's seed, so a seed always gives the same course.
// Peers: RiverGenerator draws the river first; LevelGen holds the table of course parameters.
#pragma once

#include "game/level/LevelFile.h"
#include "tools/levelgen/ObstacleWindows.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace game {
class BezierSpline;
}

namespace levelgen {

struct CourseParams {
    int statics = 0;                 // rocks, buoys, barrels and pillars beside the line
    std::vector<std::string> movers; // crossing kinds drawn from, in ObstacleKinds' names
    int moverCount = 0;              // crossing obstacles
    int pairs = 0;            // of them, how many come as pairs: the second a few lengths on, out of phase
    bool behindBends = false; // crossing obstacles just past the bends, where the bank hides them longest
    double minWindow = 1.0;   // seconds, the tightest wait-and-go window allowed
    double minPeriod = 4.0;   // seconds, range of a turning or pulsing kind's cycle
    double maxPeriod = 5.0;
    double staticMargin = 0.35; // world units between a static kind's drawn reach and the hull
    double bankRadius = 0.0;    // half-width of the sand banks; 0: the default river layers
    int scenerySpacing = 14;    // world units of river per scenery slot, on average

    nlohmann::ordered_json ToJson() const;
};

struct PlannedCourse {
    std::vector<game::LevelFile::PlacedObstacle> obstacles; // in river order
    std::vector<game::LevelFile::SceneSlot> scenery;
    std::vector<game::RiverLayer> riverLayers;
    // One entry per crossing obstacle: where, what, its cycle and windows.
    nlohmann::ordered_json windows = nlohmann::ordered_json::array();
    double tightestWindow = 0.0; // seconds; 0 without crossing obstacles
    // Length fraction where a boat waiting for the first crossing obstacle is always safe; none without one.
    std::optional<double> firstWaitFraction;
    double lineLength = 0.0; // world units, the river's centre line
    int attempts = 0;
};

class CoursePlanner {
public:
    static constexpr int MAX_ATTEMPTS = 400;

    // The course on `river` (its arc-length table built), or nothing with a message on stderr when no draw
    // within MAX_ATTEMPTS keeps the rules.
    static std::optional<PlannedCourse> Plan(const std::string& name, std::uint32_t seed,
                                             const CourseParams& params, const game::BezierSpline& river,
                                             const BoatMotion& boat);
};

} // namespace levelgen
