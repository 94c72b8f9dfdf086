#include "game/level/LimitedSplineMeshGenerator.h"

#include "engine/core/Log.h"
#include "game/path/BezierSpline.h"

#include <algorithm>
#include <cmath>

namespace game {

float LimitedSplineMeshGenerator::WrapPosition(float position) {
    const float wrapped = position - std::floor(position);
    return wrapped == 0.0f && position > 0.0f ? 1.0f : wrapped;
}

void LimitedSplineMeshGenerator::RegenerateMesh() {
    if (!path || !path->AreArcDistancesCalculated()) {
        engine::Log::Error("Arc distances are not calculated! Select level and click [Update Level]");
        return;
    }
    float step = 0.0f;
    int n = 0;
    if (!RowStep(step, n)) return;
    if (cached)
        Extend(step, n);
    else
        Rebuild(step, n);
}

int LimitedSplineMeshGenerator::Rebuild(float step, int n) {
    ZeroBuffers();
    EnsureCapacity(n);
    debugPoints.clear();
    // Rows at from, from + step ... and the last exactly at `to`.
    int rows = 0;
    float u = from;
    if (!(u >= to + 1.0f)) {
        for (;;) {
            const float m = std::min(u, to);
            PlaceRow(WrapPosition(m), rows++);
            if (u >= to) break;
            const float next = m + step;
            // A span far longer than the path, or positions so large that a step no longer adds, would
            // never end.
            if (!(next > u) || rows >= MAX_ROWS) break;
            u = next;
            if (!(u < to + 1.0f)) break;
        }
    }
    if (rows >= 2) WriteTriangles(rows);
    UploadMesh();
    return rows;
}

void LimitedSplineMeshGenerator::Extend(float step, int n) {
    if (std::abs(from - to) < step) return;
    // The end has moved less than one row since the last build.
    if (std::abs(oldTo - to) < step) return;
    if (oldTo >= 0.0f && to < oldTo) {
        // An end that moves back (the finish circle's ribbon set to the whole circle once the lap is done)
        // would have its last row replaced by one behind it, folding the ribbon back across the path; the
        // part from `from` to `to` is built afresh instead and extended from there.
        const int rows = Rebuild(step, n);
        oldTo = to;
        lastIndex = std::max(0, 2 * (rows - 1));
        return;
    }
    int w = 0;
    if (oldTo < 0.0f) {
        ZeroBuffers();
        EnsureCapacity(n);
    } else {
        // The rows built so far stay; the first new row replaces the last one, which was clamped to the
        // previous end, so the ribbon goes on without a gap.
        w = lastIndex;
        from = oldTo;
        EnsureCapacity(n);
    }
    debugPoints.clear();
    bool placed = false;
    float u = from;
    for (;;) {
        const float next = u + step;
        if (!(next > u) || w / 2 >= MAX_ROWS) break;
        u = next;
        if (u >= to + 1.0f) break;
        PlaceRow(WrapPosition(std::min(u, to)), w / 2);
        w += 2;
        placed = true;
        if (u >= to) break;
    }
    if (placed) {
        oldTo = to;
        lastIndex = w - 2;
    }
    WriteTriangles(w / 2);
    UploadMesh();
}

} // namespace game
