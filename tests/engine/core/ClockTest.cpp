/*
 * Drives a Clock by hand as a game loop would: BeginFrame adds the frame's time, NextPhysicsStep
 * is called until it returns false, and EndPhysicsSteps turns the delta back from the step to the
 * frame. A virtual clock advances a sixtieth of a second per frame whatever it is passed; the
 * other kind takes the seconds given. The tests weigh real time, scaled game time and the number
 * of steps against each other.
 */
#include "engine/core/Clock.h"

#include <cmath>
#include <gtest/gtest.h>

using engine::Clock;

TEST(Clock, VirtualClockRunsFiftyPhysicsStepsPerSixtyFrames) {
    Clock clock(true);
    int steps = 0;
    for (int frame = 0; frame < 600; ++frame) {
        clock.BeginFrame(123.0); // ignored by a virtual clock
        while (clock.NextPhysicsStep())
            ++steps;
        clock.EndPhysicsSteps();
    }
    // 600 frames of 1/60 s are 10 s, and 10 / 0.02 is 500. The comparison is exact, so not one
    // step may be lost to rounding.
    EXPECT_EQ(steps, 500);
    EXPECT_NEAR(clock.RealTime(), 10.0f, 1e-3f);
    EXPECT_NEAR(clock.Time(), 10.0f, 1e-3f);
    EXPECT_EQ(clock.FrameCount(), 600);
}

TEST(Clock, TimeScaleZeroStopsGameTimeButNotRealTime) {
    Clock clock(true);
    clock.SetTimeScale(0.0f);
    int steps = 0;
    for (int frame = 0; frame < 60; ++frame) {
        clock.BeginFrame(0);
        while (clock.NextPhysicsStep())
            ++steps;
    }
    EXPECT_EQ(steps, 0);
    EXPECT_FLOAT_EQ(clock.Time(), 0.0f);
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.0f);
    EXPECT_NEAR(clock.RealTime(), 1.0f, 1e-4f);
}

TEST(Clock, HeldGameTimeStopsUntilEveryHoldIsReleasedAndKeepsTheTimeScale) {
    Clock clock(true);
    clock.SetTimeScale(0.5f);
    int steps = 0;
    auto second = [&] {
        for (int frame = 0; frame < 60; ++frame) {
            clock.BeginFrame(0);
            while (clock.NextPhysicsStep())
                ++steps;
            clock.EndPhysicsSteps();
        }
    };
    // Holds are counted: after two of them a single release still leaves game time stopped.
    clock.HoldGameTime();
    clock.HoldGameTime();
    second();
    clock.ReleaseGameTime();
    second();
    EXPECT_EQ(steps, 0);
    EXPECT_FLOAT_EQ(clock.Time(), 0.0f);
    EXPECT_NEAR(clock.RealTime(), 2.0f, 1e-4f);
    // A lesson's slow motion writing the scale meanwhile does not end the hold, and the hold left it alone.
    clock.SetTimeScale(1.0f);
    second();
    EXPECT_FLOAT_EQ(clock.Time(), 0.0f);
    clock.ReleaseGameTime();
    // If this took the count below zero, the HoldGameTime at the end would not hold.
    clock.ReleaseGameTime(); // one too many: ignored
    EXPECT_FALSE(clock.GameTimeHeld());
    second();
    EXPECT_EQ(steps, 50);
    EXPECT_NEAR(clock.Time(), 1.0f, 1e-4f);
    clock.HoldGameTime();
    EXPECT_TRUE(clock.GameTimeHeld());
}

TEST(Clock, AStalledFrameOwesAtMostATenthOfASecond) {
    Clock clock(false);
    clock.BeginFrame(5.0);
    int steps = 0;
    while (clock.NextPhysicsStep())
        ++steps;
    // The 5 s stall is cut to 0.1 s of owed game time, which is five steps of 0.02 s, while real
    // time keeps all 5 s.
    EXPECT_EQ(steps, 5);
    EXPECT_NEAR(clock.RealTime(), 5.0f, 1e-6f);
}

TEST(Clock, DeltaInsideAPhysicsStepIsTheStep) {
    Clock clock(true);
    clock.BeginFrame(0);
    // One frame of about 0.0167 s is shorter than a 0.02 s step, so it takes a second frame before
    // a step is due.
    clock.BeginFrame(0);
    ASSERT_TRUE(clock.NextPhysicsStep());
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.02f);
    clock.EndPhysicsSteps();
    EXPECT_NEAR(clock.DeltaTime(), 1.0f / 60.0f, 1e-6f);
}

TEST(Clock, AShorterStepAtALowerScaleKeepsTheStepsAsFrequentInRealTime) {
    Clock clock(true);
    clock.SetTimeScale(0.2f);
    clock.SetPhysicsStep(0.2f * 0.02f);
    int steps = 0;
    for (int frame = 0; frame < 600; ++frame) {
        clock.BeginFrame(0.0);
        while (clock.NextPhysicsStep())
            ++steps;
        clock.EndPhysicsSteps();
    }
    // Ten real seconds at scale 0.2 are 2 s of game time, and 2 / 0.004 is 500 steps.
    EXPECT_NEAR(steps, 500, 1) << "fifty steps a real second, as at full speed";
    EXPECT_NEAR(clock.Time(), 2.0f, 1e-3f);
}

TEST(Clock, APhysicsStepStaysWithinItsBounds) {
    struct Case {
        float asked, kept;
    };
    // NaN compares false with any bound, so it needs its own case beside the values that are
    // clamped.
    const Case cases[] = {{0.01f, 0.01f},
                          {0.0f, Clock::MIN_PHYSICS_STEP},
                          {-1.0f, Clock::MIN_PHYSICS_STEP},
                          {5.0f, 0.1f},
                          {std::nanf(""), 0.02f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        Clock clock(true);
        clock.SetPhysicsStep(c.asked);
        EXPECT_FLOAT_EQ(clock.PhysicsStep(), c.kept);
    }
}
