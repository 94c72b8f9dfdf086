// Draws a river from a seed: a start straight, then sweeping bends, S-curves (a bend answered by the opposite
// one) and short straights, then an end straight into the finish circle. Every bend is a circular arc of at
// least `minRadius`, far above the widest river half-width assumed, so no river mesh can fold; the river
// never turns further than `headingLimit` from its first heading, never comes back within two river widths
// of itself, and leaves the finish circle room beside its end; given a sight rule, the play camera must also
// keep the river ahead of the boat in view. A draw that breaks a rule is thrown away and the next one is
// drawn from the same random stream, so a seed always gives the same river.
#pragma once

#include "game/level/LevelFile.h"

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace levelgen {

struct RiverParams {
    double length = 120.0;        // world units along the river
    double minRadius = 15.0;      // world units, tightest bend
    double maxRadius = 40.0;      // world units, widest bend
    double minBend = 25.0;        // degrees, smallest turn of one bend
    double maxBend = 90.0;        // degrees, largest turn of one bend
    double straightChance = 0.35; // chance of a short straight after a bend
    double minStraight = 4.0;     // world units
    double maxStraight = 14.0;    // world units
    double sCurveChance = 0.5;    // chance that a bend is answered by the opposite bend
    double headingLimit = 30.0;   // degrees either side of the first heading
    double startStraight = 8.0;   // world units before the first bend (the boat spawns 4 units in)
    double endStraight =
        12.0; // world units after the last bend (the finish line lies 6 units before the end)
    double maxHalfWidth = 6.0; // world units, the widest river layer (the ground); bends stay at twice it

    nlohmann::ordered_json ToJson() const;
};

struct GeneratedRiver {
    game::LevelFile level;
    int attempts = 0;            // draws made, the kept one included
    double analyticLength = 0.0; // world units, sum of the pieces
    double tightestRadius = 0.0; // world units, smallest bend radius used
};

class RiverGenerator {
public:
    static constexpr double FINISH_CIRCLE_RADIUS = 5.07;
    static constexpr int MAX_ATTEMPTS = 500;

    // Whether a drawn river (its path member, as a level file holds it) keeps the river ahead in view.
    using SightRule = std::function<bool(const nlohmann::json& river)>;

    // The level `name` drawn from `seed`; nothing (with a message on stderr) when the parameters break the
    // rules or no draw within MAX_ATTEMPTS keeps them.
    static std::optional<GeneratedRiver> Generate(const std::string& name, std::uint32_t seed,
                                                  const RiverParams& params, const SightRule& sight = {});
    // A closed clockwise circle of four quarter curves starting at (-radius, 0, 0) heading +Z.
    static nlohmann::json CirclePath(double radius);
};

} // namespace levelgen
