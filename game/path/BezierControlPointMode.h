// How the two handles around a knot of a BezierSpline are tied when one of them (or the knot) moves.
// The values are stored with the level, so they never change.
#pragma once

namespace game {

enum class BezierControlPointMode : int {
    // The handles move independently.
    Free = 0,
    // The enforced handle points exactly away from the fixed one and keeps its own length.
    Aligned = 1,
    // The enforced handle is the exact mirror of the fixed one through the knot.
    Mirrored = 2,
};

} // namespace game
