// A headless engine with the UI pass for the UI tests: a 1080x1920 screen (so canvas units equal pixels, with
// y turned up), one canvas at the reference resolution, and helpers to build elements and move a finger.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScreen.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace uitest {

// The base fixture supplies the engine and the scene. The members below are set up from them in
// the order of declaration: the router first, then the screen it owns up to, then the canvas, so
// that order has to stay.
class UIWorld : public testsupport::SceneFixture {
public:
    // A reference to what Install returns for the fixture's engine; this class does not own the
    // router.
    engine::PointerRouter& router = engine::PointerRouter::Install(engine);
    engine::UIScreen& screen = router.Screen();
    engine::Canvas& canvas = engine::Canvas::Create(Scene(), "Canvas");

    // Runs after the members are bound, and before a test can run a frame, so the first layout
    // already sees this size.
    UIWorld() { screen.SetSize({1080.0f, 1920.0f}); }

    engine::SceneObject& Root() { return canvas.Object(); }

    // A rectangle anchored and pivoted at its parent's bottom-left corner: `at` is its bottom-left corner in
    // the parent's frame.
    engine::UIRect& Box(engine::SceneObject& parent, std::string name, glm::vec2 at, glm::vec2 size) {
        engine::UIRect& rect = engine::UIRect::Create(parent, std::move(name));
        // Both anchors in one point means no stretching, so sizeDelta is the size itself, whatever
        // the parent measures.
        rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect.pivot = {0.0f, 0.0f};
        // With anchor and pivot both at the bottom left, the position needs no correction: `at`
        // {250, 0} puts the left side 250 units from the parent's.
        rect.anchoredPosition = at;
        rect.sizeDelta = size;
        return rect;
    }
    engine::Image& ImageBox(engine::SceneObject& parent, std::string name, glm::vec2 at, glm::vec2 size) {
        // The Image goes on the same object as the rectangle, which is how callers get from the
        // image back to its box through Object().
        return Box(parent, std::move(name), at, size).Object().AddComponent<engine::Image>();
    }
    engine::Button& ButtonBox(engine::SceneObject& parent, std::string name, glm::vec2 at, glm::vec2 size) {
        engine::Image& image = ImageBox(parent, std::move(name), at, size);
        // The button shares its object with an image, so a test can reach both from either one.
        return image.Object().AddComponent<engine::Button>();
    }

    std::string HitName(glm::vec2 canvasPoint) const {
        // The hit test works in screen pixels with y down, so the canvas point is converted first:
        // height 25 becomes 1895.
        const engine::UIRect* hit = router.HitTest(Px(canvasPoint));
        // No hit gives an empty string, which a test can compare like any other name.
        return hit ? hit->Object().name : std::string();
    }
};

// Writes every pointer and drag notification of its element into a shared log as "<object>.<event>".
class PointerLog : public engine::Component, public engine::PointerHandler, public engine::DragHandler {
public:
    // The log is held by reference, so several elements can write to one list and their relative
    // order shows. The vector has to outlive the component.
    explicit PointerLog(std::vector<std::string>& log) : log(log) {}
    // Full copies of the begin and drag events in order of arrival, for checks on their contents.
    // The end of a drag is written to the log alone.
    std::vector<engine::PointerEvent> drags;

    void OnPointerDown(const engine::PointerEvent&) override { Add("down"); }
    void OnPointerUp(const engine::PointerEvent&) override { Add("up"); }
    void OnPointerClick(const engine::PointerEvent&) override { Add("click"); }
    void OnPointerEnter(const engine::PointerEvent&) override { Add("enter"); }
    void OnPointerExit(const engine::PointerEvent&) override { Add("exit"); }
    void OnBeginDrag(const engine::PointerEvent& e) override {
        Add("begin");
        drags.push_back(e);
    }
    void OnDrag(const engine::PointerEvent& e) override {
        Add("drag");
        drags.push_back(e);
    }
    void OnEndDrag(const engine::PointerEvent&) override { Add("end"); }

private:
    // An element named "Card" writes "Card.down", so equal events from different elements stay
    // apart.
    void Add(const char* what) { log.push_back(Object().name + "." + what); }
    std::vector<std::string>& log;
};

// Only pointer notifications, like a button.
class PressLog : public engine::Component, public engine::PointerHandler {
public:
    // Without the DragHandler base, this component offers nothing to receive a drag. The shared
    // log is held by reference, as in PointerLog.
    explicit PressLog(std::vector<std::string>& log) : log(log) {}
    void OnPointerDown(const engine::PointerEvent&) override { log.push_back(Object().name + ".down"); }
    void OnPointerUp(const engine::PointerEvent&) override { log.push_back(Object().name + ".up"); }
    void OnPointerClick(const engine::PointerEvent&) override { log.push_back(Object().name + ".click"); }
    void OnPointerEnter(const engine::PointerEvent&) override { log.push_back(Object().name + ".enter"); }
    void OnPointerExit(const engine::PointerEvent&) override { log.push_back(Object().name + ".exit"); }

private:
    std::vector<std::string>& log;
};

// Only a drag handler, like a scroll view.
class DragLog : public engine::Component, public engine::DragHandler {
public:
    // Takes no pointer notifications, so its lines in the log can be begin, drag and end only.
    explicit DragLog(std::vector<std::string>& log) : log(log) {}
    void OnBeginDrag(const engine::PointerEvent&) override { log.push_back(Object().name + ".begin"); }
    void OnDrag(const engine::PointerEvent&) override { log.push_back(Object().name + ".drag"); }
    void OnEndDrag(const engine::PointerEvent&) override { log.push_back(Object().name + ".end"); }

private:
    std::vector<std::string>& log;
};

// The four sides are checked one by one with EXPECT, so a failure shows each side that is off. The
// tolerance leaves room for float rounding, and a caller can widen it for rotated boxes.
inline void ExpectBounds(const engine::Bounds2& actual, glm::vec2 min, glm::vec2 max,
                         float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.min.x, min.x, tolerance);
    EXPECT_NEAR(actual.min.y, min.y, tolerance);
    EXPECT_NEAR(actual.max.x, max.x, tolerance);
    EXPECT_NEAR(actual.max.y, max.y, tolerance);
}

} // namespace uitest
