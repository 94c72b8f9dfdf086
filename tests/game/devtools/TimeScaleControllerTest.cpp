/*
 * Runs a TimeScaleController in a small scene and reads the engine clock after whole frames, once
 * with a simulated key held and released and once on an engine without a keyboard. Time scale and
 * physics step are checked together because the controller changes both.
 */
#include "game/devtools/TimeScaleController.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Keyboard.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

TEST(TimeScaleController, HoldingTheKeySlowsTheGameAndItsStepsAndLettingGoRestoresThem) {
    testsupport::SceneFixture world;
    world.Scene().CreateObject("TimeScaleController").AddComponent<game::TimeScaleController>();
    world.Frames(1);
    engine::Clock& clock = world.engine.GetClock();

    world.keys.Press('s');
    world.Frames(1);
    EXPECT_FLOAT_EQ(clock.TimeScale(), 0.2f);
    // The step shrinks with the scale, 0.2 * 0.02 = 0.004, so step divided by scale stays at 0.02.
    EXPECT_FLOAT_EQ(clock.PhysicsStep(), 0.2f * 0.02f);
    world.Frames(10);
    EXPECT_FLOAT_EQ(clock.TimeScale(), 0.2f) << "held";

    world.keys.Release('s');
    world.Frames(1);
    EXPECT_FLOAT_EQ(clock.TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(clock.PhysicsStep(), 0.02f);
}

TEST(TimeScaleController, WithoutAKeyboardNothingChanges) {
    engine::Engine engine(true);
    ASSERT_EQ(engine.GetSystem<engine::Keyboard>(), nullptr) << "a phone has none";
    engine.ActiveScene().CreateObject("TimeScaleController").AddComponent<game::TimeScaleController>();
    engine.RunFrames(5);
    EXPECT_FLOAT_EQ(engine.GetClock().TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine.GetClock().PhysicsStep(), 0.02f);
}
