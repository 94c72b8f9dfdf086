/*
 * Compares two sine easing curves with known points.
 */
#include "game/util/Interp.h"

#include <gtest/gtest.h>

using game::Interp;

TEST(Interp, SineCurvesHitTheirEndsAndBendTheRightWay) {
    struct Case {
        float t, sineIn, sineOut;
    };
    // Halfway, SineIn gives 10 * sin(45°) = 7.07 and SineOut 10 * (1 - cos(45°)) = 2.93. Values of
    // t outside 0 to 1 are held at the ends.
    const Case cases[] = {
        {-1.0f, 0.0f, 0.0f},  {0.0f, 0.0f, 0.0f},   {0.5f, 7.0710678f, 2.9289322f},
        {1.0f, 10.0f, 10.0f}, {2.0f, 10.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_FLOAT_EQ(Interp::SineIn(0.0f, 10.0f, c.t), c.sineIn);
        EXPECT_FLOAT_EQ(Interp::SineOut(0.0f, 10.0f, c.t), c.sineOut);
    }
    // Falling ranges work the same way.
    EXPECT_FLOAT_EQ(Interp::SineIn(10.0f, 0.0f, 0.5f), 10.0f - 7.0710678f);
}
