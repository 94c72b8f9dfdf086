// A windowed run's real time over a trip to the background: the loop steps nothing while the app is paused
// and restarts its frame timer, so real time on the engine's clock (which ad countdowns and start-up delays
// run on) stands still while the app is away, though seconds pass on the wall.
#include "engine/window/FrameTimer.h"
#include "engine/core/Engine.h"
#include "engine/window/Window.h"
#include "engine/window/WindowInput.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

void Send(engine::Engine& engine, engine::WindowInput& input, engine::WindowEventType type) {
    engine::WindowEvent event;
    event.type = type;
    input.Handle(engine, event, engine::PixelRect{0, 0, 720, 1280});
}

// The windowed loop's step: nothing runs while paused, and the paused time is forgotten.
void Step(engine::Engine& engine, const engine::WindowInput& input, engine::FrameTimer& timer) {
    if (input.Paused()) {
        timer.Restart();
        return;
    }
    engine.Frame(timer.Lap());
}

void RunFor(engine::Engine& engine, const engine::WindowInput& input, engine::FrameTimer& timer,
            std::chrono::milliseconds wall) {
    const auto until = std::chrono::steady_clock::now() + wall;
    while (std::chrono::steady_clock::now() < until) {
        Step(engine, input, timer);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

TEST(FrameTimer, RealTimeOnTheEngineClockStandsStillWhileTheAppIsAway) {
    engine::Engine engine; // the real clock of a windowed run
    engine::WindowInput input;
    engine::FrameTimer timer;
    RunFor(engine, input, timer, std::chrono::milliseconds(200));
    const double before = engine.GetClock().RealTimeExact();
    EXPECT_GT(before, 0.1);

    Send(engine, input, engine::WindowEventType::Pause);
    RunFor(engine, input, timer, std::chrono::milliseconds(600));
    EXPECT_DOUBLE_EQ(engine.GetClock().RealTimeExact(), before);

    Send(engine, input, engine::WindowEventType::Resume);
    RunFor(engine, input, timer, std::chrono::milliseconds(200));
    const double back = engine.GetClock().RealTimeExact() - before;
    EXPECT_GT(back, 0.1);
    EXPECT_LT(back, 0.5) << "the time away is not counted on return";
}

TEST(FrameTimer, ALapIsTheTimeSinceTheLastLapOrRestart) {
    double now = 10.0;
    engine::FrameTimer timer([&] { return now; });
    now = 10.25;
    EXPECT_DOUBLE_EQ(timer.Lap(), 0.25);
    now = 70.0;
    timer.Restart();
    now = 70.5;
    EXPECT_DOUBLE_EQ(timer.Lap(), 0.5);
}
