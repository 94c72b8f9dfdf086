/*
 * Samples the easing functions at chosen progress values and compares them with closed-form
 * results, known shapes and each other. Two loops walk the enum by number, which relies on its
 * values running from 0 to EASE_COUNT - 1 without gaps. Where a call passes five arguments, the
 * last three are overshoot or amplitude, period in seconds and duration in seconds.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

using engine::Ease;
using engine::EvaluateEase;

namespace {

std::string Name(Ease ease) {
    return std::string(engine::EaseName(ease));
}

} // namespace

TEST(Ease, EveryCurveRunsFromZeroToOneWithoutJumps) {
    for (int i = 0; i < engine::EASE_COUNT; ++i) {
        const Ease ease = static_cast<Ease>(i);
        SCOPED_TRACE(Name(ease));
        // The ends must match exactly, so that a finished tween lands on its target. Near them
        // 0.02 leaves room for steep curves: a circular ease-out has already reached about sqrt(2
        // * 0.0001) = 0.014 at a progress of 0.0001.
        EXPECT_EQ(EvaluateEase(ease, 0.0f), 0.0f);
        EXPECT_EQ(EvaluateEase(ease, 1.0f), 1.0f);
        EXPECT_NEAR(EvaluateEase(ease, 1e-4f), 0.0f, 0.02f);
        EXPECT_NEAR(EvaluateEase(ease, 1.0f - 1e-4f), 1.0f, 0.02f);
        // Out of range progress is clamped, so a late frame never overshoots the end.
        EXPECT_EQ(EvaluateEase(ease, 1.5f), 1.0f);
        EXPECT_EQ(EvaluateEase(ease, -0.5f), 0.0f);
    }
}

TEST(Ease, KnownMidpoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The values follow from the formulas: InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, InOutCubic at
    // 0.75 is 1 - 4 * 0.25^3 = 0.9375, InExpo at 0.5 is 2^-5 = 0.03125, and InBounce at 0.5
    // mirrors OutBounce, 1 - 0.765625 = 0.234375.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.ease));
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(Ease, SymmetricInOutCurvesPassHalfwayAtHalfTime) {
    for (Ease ease : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                      Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutBounce}) {
        SCOPED_TRACE(Name(ease));
        EXPECT_NEAR(EvaluateEase(ease, 0.5f), 0.5f, 1e-5f);
    }
}

TEST(Ease, BackCurvesOvershootOnTheirSideByTheStandardTenPercent) {
    // Both extremes start on the wrong side of the expected value, so that samples replace them.
    // Steps of 0.001 land close enough to the turning points, near 0.42 for InBack and 0.58 for
    // OutBack.
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 1; i < 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        lowest = std::min(lowest, EvaluateEase(Ease::InBack, t));
        highest = std::max(highest, EvaluateEase(Ease::OutBack, t));
        EXPECT_GE(EvaluateEase(Ease::OutQuad, t), 0.0f);
    }
    // The 1.70158 overshoot is chosen so the curve swings 10% past its end.
    EXPECT_NEAR(lowest, -0.1f, 0.002f);
    EXPECT_NEAR(highest, 1.1f, 0.002f);
    EXPECT_LT(EvaluateEase(Ease::InOutBack, 0.1f), 0.0f);
    EXPECT_GT(EvaluateEase(Ease::InOutBack, 0.9f), 1.0f);
    // A larger overshoot swings further.
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.7f, 3.0f, 0.0f, 1.0f), EvaluateEase(Ease::OutBack, 0.7f));
}

TEST(Ease, ElasticCurvesOscillateAroundTheEndWithPeriodInSeconds) {
    int crossings = 0;
    float previous = 0.0f;
    for (int i = 1; i < 1000; ++i) {
        const float v = EvaluateEase(Ease::OutElastic, static_cast<float>(i) / 1000.0f);
        // Counts changes of side around 1 in either direction. With a period of 0.3 the curve
        // passes 1 near 0.075 and then again about every 0.15.
        if ((previous < 1.0f) != (v < 1.0f)) ++crossings;
        previous = v;
    }
    EXPECT_GE(crossings, 4);
    // Period 0 stands for 0.3 of the duration.
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutElastic, 0.4f, 1.0f, 0.0f, 2.0f),
                    EvaluateEase(Ease::OutElastic, 0.4f, 1.0f, 0.6f, 2.0f));
    // The same period in seconds over a shorter tween gives fewer swings, so the curves differ.
    EXPECT_NE(EvaluateEase(Ease::OutElastic, 0.3f, 1.0f, 1.0f, 0.4f),
              EvaluateEase(Ease::OutElastic, 0.3f, 1.0f, 1.0f, 1.0f));
    // A larger amplitude overshoots further on the first swing.
    auto peak = [](float amplitude) {
        float best = 0.0f;
        for (int i = 1; i < 1000; ++i)
            best = std::max(best, EvaluateEase(Ease::OutElastic, i / 1000.0f, amplitude, 1.0f, 0.4f));
        return best;
    };
    // The period is longer than the tween, so little more than the first swing fits in. The larger
    // amplitude passes the end sooner, while the damping is still weaker, and so peaks higher.
    EXPECT_GT(peak(2.0f), peak(1.0f));
    EXPECT_GT(peak(1.0f), 1.0f);
}

TEST(Ease, NamesRoundTripAndUnknownNamesAreRefused) {
    for (int i = 0; i < engine::EASE_COUNT; ++i) {
        const Ease ease = static_cast<Ease>(i);
        EXPECT_EQ(engine::ParseEase(engine::EaseName(ease)), ease);
    }
    // Spelled out because the round trip above would also pass if a curve were renamed.
    EXPECT_EQ(engine::ParseEase("OutQuad"), Ease::OutQuad);
    EXPECT_FALSE(engine::ParseEase("outquad").has_value());
    EXPECT_FALSE(engine::ParseEase("").has_value());
    EXPECT_EQ(engine::DEFAULT_EASE, Ease::OutQuad);
}
