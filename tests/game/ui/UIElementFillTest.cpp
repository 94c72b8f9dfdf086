/*
 * Checks a row that shows a value as filled markers followed by empty ones. SetFill rebuilds the
 * row from two templates, and the tests read the result from the first letters of the child names
 * and from the list of elements.
 */
#include "game/ui/UIElementFill.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "tests/game/ui/UITestScene.h"

#include <gtest/gtest.h>
#include <string>

using game::UIElementFill;
using uitest::UITestScene;

namespace {

engine::Template Marker(const char* name) {
    return engine::Template(name, [](engine::SceneObject& root) {
        root.AddComponent<engine::UIRect>().sizeDelta = {40, 40};
        root.AddComponent<engine::Image>();
        // Authored away from the row's origin; the row puts each marker back in place.
        root.transform.SetLocalPosition({30, 40, 0});
        root.transform.SetLocalScale(glm::vec3(2.0f));
    });
}

std::string Row(const UIElementFill& fill) {
    std::string out;
    for (const engine::SceneObject* child : fill.Object().Children())
        if (!child->IsDestroyed()) out += child->name[0];
    return out;
}

} // namespace

TEST(UIElementFill, SetFillRebuildsTheRowFilledFirst) {
    UITestScene s;
    auto& fill =
        UITestScene::Box(s.canvas.Object(), "Row", {0, 0}, {400, 40}).Object().AddComponent<UIElementFill>();
    fill.FilledElement = Marker("Filled");
    fill.EmptyElement = Marker("Empty");
    fill.SetFill(2, 5);
    EXPECT_EQ(Row(fill), "FFEEE");
    EXPECT_EQ(fill.elements.size(), 5u);
    EXPECT_EQ(fill.elements[0]->transform.LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(fill.elements[0]->transform.LocalPosition(), glm::vec3(0.0f));
    fill.SetFill(3, 3);
    s.engine.Frame();
    EXPECT_EQ(Row(fill), "FFF");
    EXPECT_EQ(fill.elements.size(), 3u);
    EXPECT_EQ(fill.Object().Children().size(), 3u);
}

TEST(UIElementFill, ElementsByIndexAreClampedAndCanBeForgotten) {
    UITestScene s;
    auto& fill =
        UITestScene::Box(s.canvas.Object(), "Row", {0, 0}, {400, 40}).Object().AddComponent<UIElementFill>();
    // An empty row gives null, as there is no element to clamp to.
    EXPECT_EQ(fill.GetElementByIterator(0), nullptr);
    fill.FilledElement = Marker("Filled");
    fill.EmptyElement = Marker("Empty");
    fill.SetFill(1, 3);
    EXPECT_EQ(fill.GetElementByIterator(-5), fill.elements.front());
    EXPECT_EQ(fill.GetElementByIterator(99), fill.elements.back());
    engine::SceneObject* middle = fill.elements[1];
    fill.ForgetElement(1);
    // Index 7, like -1 below, is out of range and changes nothing, so two of three elements
    // remain.
    fill.ForgetElement(7);
    fill.ForgetElement(-1);
    EXPECT_EQ(fill.elements.size(), 2u);
    // A forgotten marker stays on screen, even through the next rebuild.
    fill.SetFill(0, 1);
    s.engine.Frame();
    EXPECT_FALSE(middle->IsDestroyed());
    // The row was "FEE" and its middle marker was forgotten; the rebuild replaces the other two
    // with one empty marker, which leaves two.
    EXPECT_EQ(Row(fill), "EE");
}
