/*
 * Injects touches and key presses, runs engine frames and compares what was delivered with what
 * the test expects. Input waits until engine.Frame(), so each test presses first, runs a frame and
 * then reads the result. For touches, subscriptions write each event as a short text into one
 * list, which makes order and count easy to compare.
 */
#include "engine/input/TouchInput.h"
#include "engine/core/Engine.h"
#include "engine/input/Keyboard.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::Engine;
using engine::Finger;
using engine::TouchInput;

namespace {
// Member order matters: touch is installed on the engine built above it, and the subscriptions go
// away before the list their callbacks write to.
struct TouchFixture : ::testing::Test {
    Engine engine{true};
    TouchInput& touch = TouchInput::Install(engine);
    std::vector<std::string> seen;
    engine::Subscription down = touch.OnFingerDown.Subscribe([this](const Finger& f) {
        seen.push_back("down" + std::to_string(f.id) + (f.startedOverUI ? "ui" : ""));
    });
    engine::Subscription up =
        touch.OnFingerUp.Subscribe([this](const Finger& f) { seen.push_back("up" + std::to_string(f.id)); });
};
} // namespace

TEST_F(TouchFixture, PressesAreDeliveredAtTheStartOfTheNextFrame) {
    touch.Press(0, {10, 10});
    EXPECT_TRUE(seen.empty());
    engine.Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"down0"}));
    EXPECT_EQ(touch.FingerCount(), 1);
    touch.Release(0, {10, 10});
    engine.Frame();
    EXPECT_EQ(seen.back(), "up0");
    EXPECT_EQ(touch.FingerCount(), 0);
}

TEST_F(TouchFixture, MultitouchOffTracksOnlyTheFirstFinger) {
    touch.SetMultitouchEnabled(false);
    touch.Press(0, {1, 1});
    touch.Press(1, {2, 2});
    touch.Release(1, {2, 2});
    // Finger 1 came down while finger 0 was held, so neither its press nor its release is
    // recorded.
    touch.Release(0, {1, 1});
    engine.Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"down0", "up0"}));
}

TEST_F(TouchFixture, EachFingerKnowsWhetherItStartedOverUI) {
    touch.SetOverUITest([](glm::vec2 p) { return p.y > 100; });
    touch.Press(0, {5, 5});
    touch.Press(1, {5, 500});
    engine.Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"down0", "down1ui"}));
}

TEST_F(TouchFixture, ReleaseOfAnUnknownFingerAndDoublePressAreHarmless) {
    touch.Release(7, {0, 0});
    touch.Press(3, {0, 0});
    // Pressing a finger that is already down raises no second event, but it does move the finger
    // to (4, 4).
    touch.Press(3, {4, 4});
    engine.Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"down3"}));
    EXPECT_EQ(touch.Fingers().front().position, glm::vec2(4, 4));
    touch.ReleaseAll();
    engine.Frame();
    EXPECT_EQ(seen.back(), "up3");
}

TEST(Keyboard, KeysArePressedForExactlyOneFrame) {
    Engine engine(true);
    auto& keys = engine::Keyboard::Install(engine);
    keys.Press('e');
    EXPECT_FALSE(keys.WasPressed('e'));
    engine.Frame();
    EXPECT_TRUE(keys.WasPressed('e'));
    EXPECT_FALSE(keys.WasPressed('r'));
    // No new press came in, so this frame clears the key.
    engine.Frame();
    EXPECT_FALSE(keys.WasPressed('e'));
}
