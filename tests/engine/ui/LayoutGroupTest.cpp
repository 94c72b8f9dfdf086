/*
 * Checks where a LayoutGroup puts its children and how it sizes itself around them. Children are
 * ordinary rectangles created under the group's object; a frame runs the layout, and the resulting
 * canvas bounds are compared with positions worked out by hand. Canvas y grows upwards, so a
 * column that starts at the top has falling y values. The first test runs a table of
 * configurations, while the others cover children left out of the flow and groups that fit their
 * content.
 */
#include "engine/ui/LayoutGroup.h"
#include "tests/engine/ui/UIWorld.h"

#include <functional>
#include <gtest/gtest.h>

using engine::Alignment;
using engine::LayoutGroup;
using uitest::ExpectBounds;
using uitest::UIWorld;

TEST(LayoutGroup, PlacesChildrenInRowsColumnsAndGrids) {
    struct Expected {
        glm::vec2 min, max; // canvas units; the group's box is (0, 0)-(400, 300)
    };
    struct Case {
        const char* name;
        std::function<void(LayoutGroup&)> configure;
        // One child is created per entry, in this order, and the expected list runs parallel to
        // it, so both need the same length.
        std::vector<glm::vec2> childSizes;
        std::vector<Expected> expected;
    };
    const Case cases[] = {
        {"column from the top left, with padding and spacing",
         [](LayoutGroup& g) {
             // The first child's top is 300 - 20 = 280 and its bottom 230. The spacing of 5 then
             // puts the second child's top at 225.
             g.kind = LayoutGroup::Kind::Vertical;
             g.padding = {10, 10, 20, 20};
             g.spacing = 5;
         },
         {{100, 50}, {200, 30}},
         {{{10, 230}, {110, 280}}, {{10, 195}, {210, 225}}}},
        {"centred column",
         [](LayoutGroup& g) {
             // The stack is 50 + 5 + 30 = 85 high within 260 of padded height, so 87.5 is left
             // above it and the first top is 280 - 87.5 = 192.5. Across the column, each child is
             // centred by its own width.
             g.kind = LayoutGroup::Kind::Vertical;
             g.padding = {10, 10, 20, 20};
             g.spacing = 5;
             g.childAlignment = Alignment::Center;
         },
         {{100, 50}, {200, 30}},
         {{{150, 142.5f}, {250, 192.5f}}, {{100, 107.5f}, {300, 137.5f}}}},
        {"row sharing the width and filling the height",
         [](LayoutGroup& g) {
             // Two gaps of 10 leave 380 for three children, or 126.6667 each. The 1x1 sizes they
             // start with are overridden on both axes.
             g.kind = LayoutGroup::Kind::Horizontal;
             g.spacing = 10;
             g.controlChildWidth = g.controlChildHeight = true;
         },
         {{1, 1}, {1, 1}, {1, 1}},
         {{{0, 0}, {126.6667f, 300}}, {{136.6667f, 0}, {263.3333f, 300}}, {{273.3333f, 0}, {400, 300}}}},
        {"row at the bottom right",
         [](LayoutGroup& g) {
             // The row is 150 wide, so it starts at x = 250. Children keep their order from left
             // to right, and both rest on the bottom edge despite their different heights.
             g.kind = LayoutGroup::Kind::Horizontal;
             g.childAlignment = Alignment::BottomRight;
         },
         {{50, 50}, {100, 20}},
         {{{250, 0}, {300, 50}}, {{300, 0}, {400, 20}}}},
        {"flexible grid filling rows from the top left",
         [](LayoutGroup& g) {
             // Three columns need 320 of the 400 units and a fourth would need 430, so the fourth
             // child wraps to a row whose top is 200 - 10 = 190.
             g.kind = LayoutGroup::Kind::Grid;
             g.cellSize = {100, 100};
             g.gridSpacing = {10, 10};
         },
         {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}},
         {{{0, 200}, {100, 300}},
          {{110, 200}, {210, 300}},
          {{220, 200}, {320, 300}},
          {{0, 90}, {100, 190}},
          {{110, 90}, {210, 190}}}},
        {"two-column grid from the lower right, centred",
         [](LayoutGroup& g) {
             // Two columns and two rows form a 210x210 block, centred with margins of 95 and 45.
             // Filling starts at the lower right, moves left, then goes up, so the third child
             // sits above the first.
             g.kind = LayoutGroup::Kind::Grid;
             g.cellSize = {100, 100};
             g.gridSpacing = {10, 10};
             g.constraint = LayoutGroup::Constraint::FixedColumnCount;
             g.constraintCount = 2;
             g.startCorner = LayoutGroup::Corner::LowerRight;
             g.childAlignment = Alignment::Center;
         },
         {{1, 1}, {1, 1}, {1, 1}},
         {{{205, 45}, {305, 145}}, {{95, 45}, {195, 145}}, {{205, 155}, {305, 255}}}},
        {"grid filling columns first",
         [](LayoutGroup& g) {
             // Three cells of 100 fill the height of 300 exactly, so the fourth child opens a
             // second column at the top.
             g.kind = LayoutGroup::Kind::Grid;
             g.cellSize = {100, 100};
             g.startAxis = LayoutGroup::Axis::Vertical;
         },
         {{1, 1}, {1, 1}, {1, 1}, {1, 1}},
         {{{0, 200}, {100, 300}}, {{0, 100}, {100, 200}}, {{0, 0}, {100, 100}}, {{100, 200}, {200, 300}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIWorld ui;
        engine::UIRect& box = ui.Box(ui.Root(), "Group", {0, 0}, {400, 300});
        LayoutGroup& group = box.Object().AddComponent<LayoutGroup>();
        c.configure(group);
        std::vector<engine::UIRect*> children;
        for (const glm::vec2 size : c.childSizes) {
            engine::UIRect& child = engine::UIRect::Create(box.Object(), "Child");
            child.sizeDelta = size;
            children.push_back(&child);
        }
        ui.Frames(1);
        for (std::size_t i = 0; i < children.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "child " << i);
            ExpectBounds(children[i]->CanvasBounds(), c.expected[i].min, c.expected[i].max, 1e-2f);
        }
    }
}

TEST(LayoutGroup, SkipsInactiveAndOptedOutChildrenAndKeepsTheirPivots) {
    UIWorld ui;
    engine::UIRect& box = ui.Box(ui.Root(), "Group", {0, 0}, {400, 300});
    box.Object().AddComponent<LayoutGroup>().kind = LayoutGroup::Kind::Horizontal;
    engine::UIRect& first = engine::UIRect::Create(box.Object(), "First");
    first.sizeDelta = {50, 50};
    // A pivot in the top right corner must not shift the result: the group places the child's box,
    // not its pivot point.
    first.pivot = {1, 1};
    engine::UIRect& hidden = engine::UIRect::Create(box.Object(), "Hidden");
    // If the hidden child still took a slot, the second one could not start right at x = 50, where
    // the first ends.
    hidden.Object().SetActive(false);
    engine::UIRect& free = engine::UIRect::Create(box.Object(), "Free");
    free.ignoreLayout = true;
    free.sizeDelta = {10, 10};
    engine::UIRect& second = engine::UIRect::Create(box.Object(), "Second");
    second.sizeDelta = {60, 40};
    ui.Frames(1);
    ExpectBounds(first.CanvasBounds(), {0, 250}, {50, 300});
    ExpectBounds(second.CanvasBounds(), {50, 260}, {110, 300});
    ExpectBounds(free.CanvasBounds(), {195, 145}, {205, 155}); // where its own anchors put it
    // A tween moving a placed child does not outlast the next pass.
    first.GetTransform().SetLocalPosition(first.GetTransform().LocalPosition() + glm::vec3(30, 0, 0));
    // The layout puts the child back at its slot, undoing the shift of 30, although no size or
    // setting of the group has changed.
    ui.Frames(2);
    ExpectBounds(first.CanvasBounds(), {0, 250}, {50, 300});
}

TEST(LayoutGroup, FittingGroupsGrowWithTheirChildren) {
    UIWorld ui;
    engine::UIRect& content = ui.Box(ui.Root(), "Content", {0, 0}, {0, 0});
    LayoutGroup& row = content.Object().AddComponent<LayoutGroup>();
    row.kind = LayoutGroup::Kind::Horizontal;
    row.spacing = 10;
    row.padding = {5, 5, 0, 0};
    // The box starts at zero size, so its final size comes wholly from its children, spacing and
    // padding.
    row.fitWidth = row.fitHeight = true;
    for (int i = 0; i < 3; ++i)
        engine::UIRect::Create(content.Object(), "Page").sizeDelta = {100, 80};
    ui.Frames(1);
    // Width is 3 * 100 + 2 * 10 + 5 + 5 = 330. Height is that of the tallest child, not a sum.
    EXPECT_EQ(content.Size(), glm::vec2(330, 80));
    engine::UIRect::Create(content.Object(), "Page").sizeDelta = {100, 90};
    ui.Frames(1);
    // The late child adds its own 100 and one more gap of 10, and its height of 90 becomes the new
    // maximum.
    EXPECT_EQ(content.Size(), glm::vec2(440, 90));
}
