/*
 * Checks how key presses and releases made between frames show up after the next frame, and how a
 * hold suppresses presses. Each test queues changes, runs one frame and then asks for the state,
 * since a press or release is reported for a single frame while "down" lasts until the release.
 */
#include "engine/input/Keyboard.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

TEST(Keyboard, HeldKeysAreDroppedUntilEveryHoldIsReleased) {
    engine::Engine engine(true);
    engine::Keyboard& keys = engine::Keyboard::Install(engine);
    keys.Press('e');
    engine.Frame();
    EXPECT_TRUE(keys.WasPressed('e'));

    // Holds are counted: two here, so the first ReleaseKeys leaves one and the BACK press is still
    // dropped. ReleaseKeys ends a hold; it does not let go of any key.
    keys.HoldKeys();
    keys.HoldKeys();
    keys.Press('e');
    engine.Frame();
    EXPECT_FALSE(keys.WasPressed('e'));
    keys.ReleaseKeys();
    keys.Press(engine::Keyboard::BACK);
    engine.Frame();
    EXPECT_TRUE(keys.PressedThisFrame().empty());
    keys.ReleaseKeys();
    // If the count went below zero, the next HoldKeys would only bring it back to zero and hold
    // nothing.
    keys.ReleaseKeys(); // one too many: ignored
    engine.Frame();
    EXPECT_TRUE(keys.PressedThisFrame().empty()) << "a press made during the hold is not kept for later";
    // 'e' has had no Release since its first press, and a new Press must still be reported.
    keys.Press('e');
    engine.Frame();
    EXPECT_TRUE(keys.WasPressed('e'));
    EXPECT_FALSE(keys.KeysHeld());
}

TEST(Keyboard, AKeyIsDownFromItsPressUntilItsRelease) {
    engine::Engine engine(true);
    engine::Keyboard& keys = engine::Keyboard::Install(engine);
    keys.Press('s');
    engine.Frame();
    EXPECT_TRUE(keys.WasPressed('s'));
    EXPECT_TRUE(keys.IsDown('s'));
    engine.Frame();
    EXPECT_FALSE(keys.WasPressed('s'));
    EXPECT_TRUE(keys.IsDown('s')) << "held";
    keys.Release('s');
    engine.Frame();
    EXPECT_TRUE(keys.WasReleased('s'));
    EXPECT_FALSE(keys.IsDown('s'));
    engine.Frame();
    EXPECT_FALSE(keys.WasReleased('s'));

    // Pressed and let go within one frame: both are seen, and the key is up.
    keys.Press('s');
    keys.Release('s');
    engine.Frame();
    EXPECT_TRUE(keys.WasPressed('s'));
    EXPECT_TRUE(keys.WasReleased('s'));
    EXPECT_FALSE(keys.IsDown('s'));
}

TEST(Keyboard, ReleasesCountDuringAHoldAndReleaseAllLetsEveryKeyGo) {
    engine::Engine engine(true);
    engine::Keyboard& keys = engine::Keyboard::Install(engine);
    keys.Press('s');
    keys.Press('e');
    engine.Frame();
    keys.HoldKeys();
    // Only presses are dropped during a hold. If this release were dropped as well, 'e' would stay
    // down after the hold ended.
    keys.Release('e');
    engine.Frame();
    EXPECT_FALSE(keys.IsDown('e')) << "a key let go under a dialog does not stay down";
    keys.ReleaseKeys();
    // 's' never got a Release of its own. ReleaseAll gives it one, which is reported after the
    // next frame like any other.
    keys.ReleaseAll();
    engine.Frame();
    EXPECT_TRUE(keys.WasReleased('s'));
    EXPECT_FALSE(keys.IsDown('s'));
}
