/*
 * Checks linear remapping from one range to another.
 */
#include "game/util/MiscExtensions.h"

#include <gtest/gtest.h>

using game::MiscExtensions;

TEST(MiscExtensions, MapRemapsLinearlyWithoutClamping) {
    struct Case {
        float value, from1, to1, from2, to2, expected;
    };
    // Inputs outside the source range extrapolate: 2 on 0..1 gives 10 + 2 * 10 = 30. Reversed
    // targets work too: 5 on 0..10 gives 100 - 50 = 50.
    const Case cases[] = {
        {0.5f, 0.0f, 1.0f, 10.0f, 20.0f, 15.0f}, {2.0f, 0.0f, 1.0f, 10.0f, 20.0f, 30.0f},
        {-1.0f, 0.0f, 1.0f, 10.0f, 20.0f, 0.0f}, {5.0f, 0.0f, 10.0f, 100.0f, 0.0f, 50.0f},
        {3.0f, 2.0f, 4.0f, -1.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_FLOAT_EQ(MiscExtensions::Map(c.value, c.from1, c.to1, c.from2, c.to2), c.expected);
    }
}
