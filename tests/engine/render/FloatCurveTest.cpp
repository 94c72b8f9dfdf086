/*
 * Samples curves and colour gradients at chosen times and compares them with values worked out by
 * hand. Curves are tested for the shape between keys, for wrapping outside them and for the upkeep
 * of the key list; gradients for blending and for holding their end colours.
 */
#include "engine/render/FloatCurve.h"
#include "engine/render/ColorGradient.h"

#include <gtest/gtest.h>

using engine::ColorGradient;
using engine::FloatCurve;
using Mode = FloatCurve::TangentMode;

TEST(FloatCurve, SamplesFollowTheKeysTangentModes) {
    const FloatCurve line = FloatCurve::Line(0.0f, 0.0f, 2.0f, 4.0f);
    const FloatCurve eased({{0.0f, 0.0f, Mode::Smooth}, {1.0f, 1.0f, Mode::Smooth}});
    const FloatCurve step({{0.0f, 1.0f, Mode::Constant}, {1.0f, 3.0f, Mode::Constant}});
    // Smooth through the middle key: its slope is the one from the first to the last key.
    const FloatCurve hill(
        {{0.0f, 0.0f, Mode::Linear}, {1.0f, 1.0f, Mode::Smooth}, {2.0f, 0.0f, Mode::Linear}});
    // The two numbers after the mode are the incoming and the outgoing slope. Both values are 0,
    // so the middle comes from the slopes alone: 0.125 * 2 + 0.125 * 2 = 0.5.
    const FloatCurve free({{0.0f, 0.0f, Mode::Free, 0.0f, 2.0f}, {1.0f, 0.0f, Mode::Free, -2.0f, 0.0f}});
    struct Case {
        const char* name;
        const FloatCurve& curve;
        float time;
        float expected;
    };
    // The eased quarter is 3 * 0.25² - 2 * 0.25³ = 0.15625, which needs flat slopes at both end
    // keys. On the hill the middle slope is (0 - 0) / 2 = 0 and the slope leaving the first key is
    // 1, so at 0.9 the cubic gives 0.972 + 0.009 = 0.981.
    const Case cases[] = {
        {"line start", line, 0.0f, 0.0f},
        {"line middle", line, 0.5f, 1.0f},
        {"line end", line, 2.0f, 4.0f},
        {"line clamps before", line, -1.0f, 0.0f},
        {"line clamps after", line, 3.0f, 4.0f},
        {"eased middle", eased, 0.5f, 0.5f},
        {"eased quarter is a smoothstep", eased, 0.25f, 0.15625f},
        {"step holds", step, 0.99f, 1.0f},
        {"step reaches the last key", step, 1.0f, 3.0f},
        {"hill top", hill, 1.0f, 1.0f},
        {"hill levels off at its top", hill, 0.9f, 0.981f},
        {"free tangents bulge", free, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-4f);
    }
}

TEST(FloatCurve, WrapsBeyondItsKeysWhenAsked) {
    FloatCurve curve = FloatCurve::Line(0.0f, 0.0f, 1.0f, 1.0f);
    curve.postWrap = FloatCurve::WrapMode::Loop;
    curve.preWrap = FloatCurve::WrapMode::PingPong;
    EXPECT_NEAR(curve.Evaluate(1.25f), 0.25f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(7.5f), 0.5f, 1e-5f);
    // Ping-pong mirrors every other round: -0.25 reads as 0.25, and -1.25 lies in the next round,
    // running the other way, so it reads as 0.75.
    EXPECT_NEAR(curve.Evaluate(-0.25f), 0.25f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(-1.25f), 0.75f, 1e-5f);
}

TEST(FloatCurve, EmptyReadsTheFallbackAndKeysStayInTimeOrder) {
    FloatCurve curve;
    EXPECT_EQ(curve.Evaluate(1.0f, 7.0f), 7.0f);
    curve.AddKey(2.0f, 20.0f, Mode::Linear);
    EXPECT_EQ(curve.Evaluate(0.0f), 20.0f) << "one key: constant";
    curve.AddKey(0.0f, 0.0f, Mode::Linear);
    curve.AddKey(1.0f, 5.0f, Mode::Linear);
    curve.AddKey(1.0f, 10.0f, Mode::Linear); // replaces the key at 1
    ASSERT_EQ(curve.Keys().size(), 3u);
    EXPECT_EQ(curve.Keys()[1].value, 10.0f);
    // Halfway between 10 and 20. Had the replaced value 5 been kept at time 1, this would be 12.5.
    EXPECT_NEAR(curve.Evaluate(1.5f), 15.0f, 1e-4f);
}

TEST(ColorGradient, InterpolatesBetweenKeysAndHoldsBeyondThem) {
    // The keys are given in reverse order, so the gradient has to sort them before it can blend.
    const ColorGradient g({{0.5f, {0, 0, 1, 0}}, {0.0f, {1, 0, 0, 1}}});
    EXPECT_EQ(g.Evaluate(-1.0f), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(g.Evaluate(0.25f), glm::vec4(0.5f, 0, 0.5f, 0.5f));
    EXPECT_EQ(g.Evaluate(0.9f), glm::vec4(0, 0, 1, 0));
    // A gradient without keys gives opaque white, which leaves a colour unchanged when multiplied
    // by it.
    EXPECT_EQ(ColorGradient().Evaluate(0.3f), glm::vec4(1.0f));
}
