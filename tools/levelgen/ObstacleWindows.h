// How long a crossing obstacle leaves the boat's line open, worked out from the kind's animation curve (the
// steps of its ObstacleScript or the fixed swing of GateMovement, with their eases) and its collider sizes,
// not by playing the level. The boat is the hull capsule on the river's centre line (the river taken as
// straight near the obstacle); the obstacle stands at its offset. Measured per animation cycle:
//   blockedFraction  share of the cycle in which a boat stopped level with the obstacle would be hit
//   window           the longest span of start times per cycle at which a boat waiting at `waitAt` (the
//                    nearest place before the obstacle that is never hit) can set off at full throttle and
//                    pass untouched; the wait-and-go window the player meets
//   flyingWindow     the same for a boat arriving at top speed
// Peers: CoursePlanner places obstacles by these numbers; the generator block of each level records them.
#pragma once

#include "game/level/ObstacleParams.h"

#include <optional>

namespace levelgen {

struct BoatMotion {
    double maxSpeed = 8.0;      // world units per second
    double acceleration = 32.0; // units per second²
    double deceleration = 20.0; // units per second²
    double hullLength = 1.6;    // world units
    double hullWidth = 0.8;     // world units
    // Distance a boat released at top speed runs on.
    double StopDistance() const { return maxSpeed * maxSpeed / (2.0 * deceleration); }
};

struct ObstacleTiming {
    double period = 0.0;          // seconds, one cycle of the animation
    double blockedFraction = 0.0; // 0..1
    double window = 0.0;          // seconds, from a standstill at waitAt
    double windowStart = 0.0;     // seconds into the cycle where that window opens
    double flyingWindow = 0.0;    // seconds, at top speed
    double waitAt = 0.0;          // world units before the obstacle (boat centre) where a boat is always safe
    double clearAt = 0.0;         // world units past the obstacle (boat centre) where the boat is clear of it
};

class ObstacleWindows {
public:
    // Seconds between the samples of time; the windows are good to about this.
    static constexpr double TIME_STEP = 0.005;

    // The timing of a crossing kind (one whose ObstacleKind crosses the line); nothing for a kind that
    // does not move across the line, or for one that never opens it.
    static std::optional<ObstacleTiming> Measure(const game::ObstacleParams& params, const BoatMotion& boat);
    // Whether a boat waiting `waitAt` units before the obstacle that sets off at full throttle `start`
    // seconds into the obstacle's cycle passes it untouched (until `clearAt` units past it).
    static bool Passes(const game::ObstacleParams& params, const BoatMotion& boat, double waitAt,
                       double clearAt, double start);
};

} // namespace levelgen
