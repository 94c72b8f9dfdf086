// The arc-length table search written as the plain scan from the start of the table, kept as the
// reference that BezierSpline's binary search must agree with (tests) and be measured against (bench).
#pragma once

#include <span>

namespace testsupport {

// The first index i whose next entry reaches `target`; the last index when none does (-1 when empty).
inline int LinearIndexOfLargestValueSmallerThan(std::span<const float> table, float target) {
    const int n = static_cast<int>(table.size());
    for (int i = 0; i + 1 < n; ++i)
        if (table[i + 1] >= target) return i;
    return n - 1;
}

} // namespace testsupport
