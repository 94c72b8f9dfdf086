#include "engine/input/Keyboard.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

TEST(Keyboard, HeldKeysAreDroppedUntilEveryHoldIsReleased) {
    engine::Engine engine(true);
    engine::Keyboard& keys = engine::Keyboard::Install(engine);
    keys.Press('e');
    engine.Frame();
    EXPECT_TRUE(keys.WasPressed('e'));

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
    keys.ReleaseKeys(); // one too many: ignored
    engine.Frame();
    EXPECT_TRUE(keys.PressedThisFrame().empty()) << "a press made during the hold is not kept for later";
    keys.Press('e');
    engine.Frame();
    EXPECT_TRUE(keys.WasPressed('e'));
    EXPECT_FALSE(keys.KeysHeld());
}
