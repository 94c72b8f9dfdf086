/*
 * Steps a headless engine and feeds it one simulated touch: Hold and Lift only queue it, while
 * Down, MoveTo and Up also run the frame.
 */
#include "tests/support/SceneFixture.h"

namespace testsupport {

SceneFixture::SceneFixture()
    : touch(engine::TouchInput::Install(engine)), keys(engine::Keyboard::Install(engine)) {}

SceneFixture::~SceneFixture() = default;

void SceneFixture::PhysicsSteps(int steps) {
    // 0.02 s steps on 1/60 s frames: six frames owe five steps.
    const double target = engine.GetClock().TimeExact() + steps * engine.GetClock().PhysicsStep() - 1e-9;
    // Five steps need 0.1 s, which six frames reach; the nanosecond off the target keeps a
    // rounding shortfall from costing a seventh.
    while (engine.GetClock().TimeExact() < target)
        engine.Frame();
}

void SceneFixture::Hold(glm::vec2 at) {
    fingerAt = at;
    touch.Press(0, at);
}

void SceneFixture::Lift() {
    touch.Release(0, fingerAt);
}

void SceneFixture::Down(glm::vec2 canvasPoint, int finger) {
    touch.Press(finger, Px(canvasPoint));
    engine.Frame();
}

void SceneFixture::MoveTo(glm::vec2 canvasPoint, int finger) {
    touch.Move(finger, Px(canvasPoint));
    engine.Frame();
}

void SceneFixture::Up(glm::vec2 canvasPoint, int finger) {
    touch.Release(finger, Px(canvasPoint));
    engine.Frame();
}

} // namespace testsupport
