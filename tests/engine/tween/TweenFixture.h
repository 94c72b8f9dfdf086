// A headless engine on the virtual clock (60 frames a second) with a tween manager and one object to move.
#pragma once

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/LogCapture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tweentest {

class TweenFixture : public ::testing::Test {
protected:
    // Frames of the virtual clock in `seconds`.
    static int Frames(double seconds) { return static_cast<int>(std::lround(seconds * 60.0)); }
    void RunSeconds(double seconds) { engine.RunFrames(Frames(seconds)); }
    long long Frame() const { return static_cast<long long>(engine.GetClock().FrameCount()); }

    testsupport::LogCapture logs;
    engine::Engine engine{true};
    engine::TweenManager& tweens = engine::TweenManager::Install(engine);
    engine::SceneObject& object = engine.ActiveScene().CreateObject("box");
    engine::Transform& transform = object.transform;
};

} // namespace tweentest
