// A ribbon over part of a path only, from `from` to `to` (length fractions; both may lie beyond 1, and `to`
// up to `from` + 1, taken modulo 1 where a row is placed, so a ribbon on the closed finish circle can run
// across the circle's start). The track ribbon that grows behind the boat is one: the level layout moves
// `to` with the boat and calls RegenerateMesh every driving update. In `cached` mode (the default) a build
// only adds the rows from the previous end to the new one and skips when the end has moved less than one
// row; otherwise it rebuilds the part from `from` to `to`.
// An end that moves back in `cached` mode rebuilds the part from `from` to `to` rather than fold the ribbon
// back over the path (the finish circle's ribbon is set to the whole circle, 0 to 1, when the lap is done).
// A row at a whole positive position (1, 2 ...) stands at the path's end, not at its start: the two are one
// place on the closed finish circle, but on the open river a ribbon that reaches the end must stay there.
// Hooks: OnFirstFrame (builds once, with the level data's `from` and `to`). Peers: LevelLayout.
#pragma once

#include "game/level/SplineMeshGenerator.h"

namespace game {

class LimitedSplineMeshGenerator : public SplineMeshGenerator {
public:
    float from = 0.0f;   // start of the ribbon (length fraction); may lie beyond 1
    float to = 1.0f;     // end of the ribbon; may lie beyond 1, up to `from` + 1
    float oldTo = -1.0f; // the end reached by the last incremental build; negative: no build yet
    int lastIndex = 0;   // vertex index of the last row written by the last incremental build
    bool cached = true;  // extend the ribbon instead of rebuilding it

    void RegenerateMesh() override;

    // `position` modulo 1, except that whole positive positions give 1 (the path's end).
    static float WrapPosition(float position);

private:
    // Returns the rows placed.
    int Rebuild(float step, int n);
    void Extend(float step, int n);
};

} // namespace game
