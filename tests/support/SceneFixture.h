// A headless engine for behaviour tests: a virtual clock, the engine systems the game uses, a simulated
// finger and helpers to step by frames or by physics steps.
#pragma once

#include "engine/core/Engine.h"
#include "engine/input/Keyboard.h"
#include "engine/input/TouchInput.h"

#include <functional>

namespace testsupport {

class SceneFixture {
public:
    SceneFixture();
    virtual ~SceneFixture();
    SceneFixture(const SceneFixture&) = delete;
    SceneFixture& operator=(const SceneFixture&) = delete;

    engine::Engine engine{true};
    engine::TouchInput& touch;
    engine::Keyboard& keys;

    engine::Scene& Scene() { return engine.ActiveScene(); }
    void Frames(int count) { engine.RunFrames(count); }
    // Runs whole frames until at least `steps` physics steps have run.
    void PhysicsSteps(int steps);
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 60 * 60) {
        return engine.RunUntil(done, maxFrames);
    }
    float Seconds() const { return engine.GetClock().Time(); }

    // The simulated finger: lands or lifts at the start of the next frame.
    void Hold(glm::vec2 at = {360, 900});
    void Lift();
    void Key(int key) { keys.Press(key); }

    // Fingers at points of a 1080x1920 UI canvas (origin bottom left, y up), each delivered in the frame that
    // the call runs.
    static glm::vec2 Px(glm::vec2 canvasPoint) { return {canvasPoint.x, 1920.0f - canvasPoint.y}; }
    void Down(glm::vec2 canvasPoint, int finger = 0);
    void MoveTo(glm::vec2 canvasPoint, int finger = 0);
    void Up(glm::vec2 canvasPoint, int finger = 0);
    void Tap(glm::vec2 canvasPoint) {
        Down(canvasPoint);
        Up(canvasPoint);
    }

private:
    glm::vec2 fingerAt{0.0f};
};

} // namespace testsupport
