/*
 * Drives the joystick with simulated presses, moves and releases and checks its reading, its
 * centre, the visible base and knob, and the reports to its callback. The reading is the pointer's
 * offset from the centre, scaled by half the base's width and capped at length 1. The centre
 * starts where the finger lands and is pulled along once the pointer is further away than the drag
 * range. Parts and settings must be in place before the first frame, when the component checks and
 * converts them.
 */
#include "game/ui/JoystickController.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "tests/game/ui/UITestScene.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <vector>

using game::JoystickController;
using uitest::UITestScene;

namespace {

// A joystick area over the lower screen with a base 200 wide (half: 100) and a knob; the drag range factor
// 1.5 makes 300 canvas units.
class JoystickScene : public UITestScene {
public:
    // Members are initialised in declaration order and each uses the one before it, so this order
    // must stay.
    engine::UIRect& area = Box(canvas.Object(), "Joystick", {0, 0}, {1080, 1200});
    engine::UIRect& base = Box(area.Object(), "Base", {0, 0}, {200, 200});
    engine::UIRect& knob = Box(base.Object(), "Knob", {0, 0}, {80, 80});
    JoystickController& stick = area.Object().AddComponent<JoystickController>();
    std::vector<glm::vec2> reports;

    JoystickScene() {
        area.Object().AddComponent<engine::Image>().color.a = 0.0f;
        // With centred pivots, a transform's position is the middle of the rectangle, which the
        // position checks rely on.
        base.pivot = knob.pivot = {0.5f, 0.5f};
        stick.JoystickBackground = &base;
        stick.JoystickHandle = &knob;
        stick.DragRange = 1.5f;
        stick.drawDebugData = true;
        stick.resetOnRelease = true;
        stick.OnJoystickActive = [this](glm::vec2 v) { reports.push_back(v); };
        // This frame turns the DragRange factor into canvas units, so it comes after all the
        // fields are set.
        engine.Frame();
    }
};

void ExpectVec(glm::vec2 actual, glm::vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

} // namespace

TEST(JoystickController, ReadsTheFingersOffsetFromWhereItLanded) {
    struct Case {
        const char* name;
        glm::vec2 offset;
        glm::vec2 input;
    };
    // Offsets are divided by 100, or by their own length when that is greater: (120, -90) has
    // length 150 and gives (0.8, -0.6). (60, 3) gives 0.6 and 0.03, and the small second value
    // falls in the dead zone.
    const Case cases[] = {
        {"half the base's half-width", {50, 0}, {0.5f, 0.0f}},
        {"beyond the half-width: a unit vector", {150, 0}, {1.0f, 0.0f}},
        {"diagonal beyond: unit length", {120, -90}, {0.8f, -0.6f}},
        {"an axis inside the dead zone reads 0", {60, 3}, {0.6f, 0.0f}},
        {"both axes inside the dead zone", {4, -4}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JoystickScene s;
        const glm::vec2 start{500, 600};
        s.Down(start);
        // Two moves: the first passes the drag threshold, the second lands on the offset.
        s.MoveTo(start + glm::vec2(0, 20));
        // The offsets stay below the drag range of 300, so the centre remains at the landing
        // point.
        s.MoveTo(start + c.offset);
        ExpectVec(s.stick.JoystickInput, c.input);
        ExpectVec(s.reports.back(), c.input);
        EXPECT_TRUE(s.stick.inputStarted);
    }
}

TEST(JoystickController, CentreTrailsThePointerAtTheDragRange) {
    JoystickScene s;
    EXPECT_FLOAT_EQ(s.stick.DragRange, 300.0f);
    s.Down({500, 600});
    s.MoveTo({500, 620});
    // The pointer is 400 from the centre, 100 more than allowed, so the centre moves from x 500 to
    // 600.
    s.MoveTo({900, 600});
    ExpectVec(s.stick.startPoint, {600, 600});
    s.MoveTo({900, 1000});
    // The pointer is now (300, 400) from the centre, a distance of 500. The centre moves 200 along
    // (0.6, 0.8) to (720, 760), which leaves 300.
    EXPECT_NEAR(glm::length(glm::vec2(900, 1000) - s.stick.startPoint), 300.0f, 1e-3f);
    // The base shows at the centre and the knob at the stick's reading.
    const glm::vec3 basePosition = s.base.GetTransform().Position();
    ExpectVec({basePosition.x, basePosition.y}, s.stick.startPoint);
    const glm::vec3 knobPosition = s.knob.GetTransform().Position();
    // 100 is half the base's width, so a full reading puts the knob's centre on the base's edge,
    // here at (780, 840).
    ExpectVec({knobPosition.x, knobPosition.y}, s.stick.startPoint + s.stick.JoystickInput * 100.0f);
}

TEST(JoystickController, ReleaseEndsTheDragAndHidesTheBase) {
    JoystickScene s;
    s.Down({500, 600});
    // The base shows on the press itself, before any movement.
    EXPECT_TRUE(s.base.Object().ActiveSelf());
    s.MoveTo({500, 700});
    s.Up({500, 700});
    EXPECT_FALSE(s.stick.inputStarted);
    ExpectVec(s.stick.JoystickInput, {0, 0});
    // The callback must receive a final zero, or its owner would keep acting on the last
    // direction.
    ExpectVec(s.reports.back(), {0, 0});
    EXPECT_FALSE(s.base.Object().ActiveSelf());
}

TEST(JoystickController, MissingPartsStopItWithTheError) {
    struct Case {
        const char* name;
        bool background;
        bool handle;
    };
    const Case cases[] = {
        {"no handle", true, false}, {"no background", false, true}, {"neither", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture capture;
        UITestScene s;
        engine::UIRect& area = UITestScene::Box(s.canvas.Object(), "Joystick", {0, 0}, {1080, 1200});
        area.Object().AddComponent<engine::Image>();
        engine::UIRect& base = UITestScene::Box(area.Object(), "Base", {0, 0}, {200, 200});
        auto& stick = area.Object().AddComponent<JoystickController>();
        stick.JoystickBackground = c.background ? &base : nullptr;
        // The base doubles as the handle, since these cases turn on which pointer is null.
        stick.JoystickHandle = c.handle ? &base : nullptr;
        int calls = 0;
        stick.OnJoystickActive = [&](glm::vec2) { ++calls; };
        s.engine.Frame();
        EXPECT_EQ(capture.Count(engine::LogLevel::Error, "Joystick requires a background and a handle!"), 1);
        // Being disabled is what keeps the drag below from reaching the callback.
        EXPECT_FALSE(stick.IsEnabled());
        s.Down({500, 600});
        s.MoveTo({600, 600});
        EXPECT_EQ(calls, 0);
    }
}
