/*
 * Checks how a rectangle gets its place from anchors, pivot, offset and size, and how that agrees
 * with its transform, its screen pixels and its hit tests. Nearly all tests hang a child under the
 * same centred parent and run a frame before reading, because bounds are worked out by the layout
 * pass and not when a field is set. Data flows both ways: the fields place the transform, and a
 * transform moved from outside is taken back into the anchored position on the next pass.
 */
#include "tests/engine/ui/UIWorld.h"

#include <gtest/gtest.h>

using engine::UIRect;
using uitest::ExpectBounds;
using uitest::UIWorld;

namespace {
// A 400x200 parent centred on the 1080x1920 canvas: its canvas box is (340, 860)-(740, 1060).
UIRect& CentredParent(UIWorld& ui) {
    // Relies on the defaults of a new rectangle, anchors and pivot in the middle of the parent:
    // 540 - 200 = 340 and 960 - 100 = 860 give the lower left corner.
    UIRect& parent = UIRect::Create(ui.Root(), "Parent");
    parent.sizeDelta = {400, 200};
    return parent;
}
} // namespace

// The rule behind the table: the anchors mark a box in the parent as fractions of its size,
// `sizeDelta` is added to that box's size, and the pivot lands on the same fraction of the anchor
// box, shifted by the position. For "stretched, shrunk" the size is 400 - 20 by 200 - 10, centred
// on (540, 960), giving (350, 865)-(730, 1055).
TEST(UIRect, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        glm::vec2 min, max; // canvas units
    };
    // In "top band" the anchors span the full width at the top edge, so the size is 400 + 0 by 0 +
    // 30 and the pivot (0.5, 1) hangs it down from 1060 to 1030. In the last case a width of -30
    // becomes 0 at the pivot's x, and the valid height of 10 is kept.
    const Case cases[] = {
        {"centred point",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {490, 935},
         {590, 985}},
        {"stretched, shrunk", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {350, 865}, {730, 1055}},
        {"stretched, shifted", {0, 0}, {1, 1}, {0.5f, 0.5f}, {15, -5}, {0, 0}, {355, 855}, {755, 1055}},
        {"bottom left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 50}, {350, 880}, {400, 930}},
        {"top right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40}, {630, 1010}, {730, 1050}},
        {"top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {340, 1030}, {740, 1060}},
        {"left pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {100, 20}, {540, 950}, {640, 970}},
        {"quarter anchors", {0.25f, 0}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {440, 860}, {640, 960}},
        {"inverted size clamps",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {-30, 10},
         {540, 955},
         {540, 965}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIWorld ui;
        UIRect& child = UIRect::Create(CentredParent(ui).Object(), "Child");
        child.SetAnchors(c.anchorMin, c.anchorMax);
        child.pivot = c.pivot;
        child.anchoredPosition = c.position;
        child.sizeDelta = c.sizeDelta;
        ui.Frames(1);
        ExpectBounds(child.CanvasBounds(), c.min, c.max);
        // Screen pixels have their origin at the top left.
        ExpectBounds(child.ScreenRect(), {c.min.x, 1920 - c.max.y}, {c.max.x, 1920 - c.min.y});
        // The Transform carries the pivot's canvas position.
        const glm::vec3 pivotAt = child.GetTransform().Position();
        // A pivot of 0 is the lower or left edge and 1 the upper or right one, so the position is
        // a blend of the two bounds.
        EXPECT_NEAR(pivotAt.x, c.min.x + (c.max.x - c.min.x) * c.pivot.x, 1e-3f);
        EXPECT_NEAR(pivotAt.y, c.min.y + (c.max.y - c.min.y) * c.pivot.y, 1e-3f);
    }
}

TEST(UIRect, ScreenRectFollowsTheCanvasScale) {
    UIWorld ui;
    // Half the reference size in both directions, so a pixel stands for two canvas units while the
    // layout in canvas units stays as it was.
    ui.screen.SetSize({540, 960});
    UIRect& child = UIRect::Create(CentredParent(ui).Object(), "Child");
    child.sizeDelta = {100, 50};
    ui.Frames(1);
    ExpectBounds(child.CanvasBounds(), {490, 935}, {590, 985});
    // Halved after the vertical turn: (1920 - 985) / 2 = 467.5 and (1920 - 935) / 2 = 492.5.
    ExpectBounds(child.ScreenRect(), {245, 467.5f}, {295, 492.5f});
    EXPECT_TRUE(child.ContainsScreenPoint({250, 480}));
    // Half a dozen pixels below the box's lower edge at 492.5.
    EXPECT_FALSE(child.ContainsScreenPoint({250, 500}));
}

TEST(UIRect, OffsetHelpersAndSetSizeAgreeWithThePlacement) {
    UIWorld ui;
    UIRect& child = UIRect::Create(CentredParent(ui).Object(), "Child");
    // The two arguments are margins at the lower left and the upper right: 340 + 10 and 860 + 20,
    // then 740 - 30 and 1060 - 40.
    child.FillParent({10, 20}, {30, 40});
    ui.Frames(1);
    ExpectBounds(child.CanvasBounds(), {350, 880}, {710, 1020});
    EXPECT_EQ(child.OffsetMin(), glm::vec2(10, 20));
    // Offsets are measured from the anchors outward, so a margin inside the upper right corner
    // reads as negative.
    EXPECT_EQ(child.OffsetMax(), glm::vec2(-30, -40));
    // The anchors are stretched over the 400x200 parent here, so copying the wanted size into
    // `sizeDelta` would give 500x300. The setter has to allow for the anchors' span.
    child.SetSize({100, 100});
    ui.Frames(1);
    EXPECT_NEAR(child.Size().x, 100, 1e-3f);
    EXPECT_NEAR(child.Size().y, 100, 1e-3f);
}

TEST(UIRect, ScaleAndRotationOfTheTransformTurnAboutThePivot) {
    UIWorld ui;
    UIRect& child = UIRect::Create(CentredParent(ui).Object(), "Child");
    child.sizeDelta = {100, 50};
    child.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    ui.Frames(1);
    // 50x25 around the unchanged centre (540, 960).
    ExpectBounds(child.CanvasBounds(), {515, 947.5f}, {565, 972.5f});
    EXPECT_EQ(child.Size(), glm::vec2(100, 50)); // layout size is before scale
    // Back to full scale before the turn, so the second half measures the 100x50 box.
    child.GetTransform().SetLocalScale(glm::vec3(1));
    child.GetTransform().SetLocalEulerAngles({0, 0, 90});
    ui.Frames(1);
    const auto corners = child.GetWorldCorners();
    const glm::vec3 center = child.RectWorldCornersCenter();
    EXPECT_NEAR(center.x, 540, 1e-3f);
    EXPECT_NEAR(center.y, 960, 1e-3f);
    // A quarter turn makes the 100x50 box 50 wide and 100 tall.
    ExpectBounds(child.CanvasBounds(), {515, 910}, {565, 1010}, 1e-2f);
    // Corners 0 and 1 share the box's short side, which keeps its length of 50 when turned.
    EXPECT_NEAR(glm::distance(corners[0], corners[1]), 50, 1e-3f);
    // Both points would give the opposite answer for the unturned box, which spans 490 to 590
    // across and 935 to 985 up, so the hit test has to follow the rotation.
    EXPECT_TRUE(child.ContainsCanvasPoint({540, 1000}));
    EXPECT_FALSE(child.ContainsCanvasPoint({580, 960}));
}

TEST(UIRect, MovingTheTransformMovesTheRectangle) {
    UIWorld ui;
    UIRect& parent = CentredParent(ui);
    UIRect& child = UIRect::Create(parent.Object(), "Child");
    child.sizeDelta = {100, 50};
    // A first pass must place the child before it is moved, so the next pass can tell the shift
    // from a starting position.
    ui.Frames(1);
    // A tween (or any mover) shifting the local position: the shift is kept as part of the anchored position.
    child.GetTransform().SetLocalPosition(child.GetTransform().LocalPosition() + glm::vec3(25, -5, 0));
    ui.Frames(1);
    EXPECT_EQ(child.anchoredPosition, glm::vec2(25, -5));
    ExpectBounds(child.CanvasBounds(), {515, 930}, {615, 980});
    // A world move too, and the parent's own move carries the child along.
    child.GetTransform().Translate({0, 100, 0});
    parent.anchoredPosition.x += 10;
    ui.Frames(1);
    ExpectBounds(child.CanvasBounds(), {525, 1030}, {625, 1080});
    // Further frames leave the result alone; a shift taken in more than once would make the child
    // drift.
    ui.Frames(3);
    ExpectBounds(child.CanvasBounds(), {525, 1030}, {625, 1080});
}

TEST(UIRect, APositionSetBeforeTheFirstPassPlacesThePivotThere) {
    UIWorld ui;
    UIRect& parent = CentredParent(ui);
    ui.Frames(1);
    UIRect& child = UIRect::Create(parent.Object(), "Spawned");
    // These anchors sit at the parent's lower right corner, (740, 860), where a zero offset would
    // put the child.
    child.SetAnchors({1, 0}, {1, 0});
    child.sizeDelta = {20, 20};
    // Set before the child has been laid out, the world position wins over the untouched anchored
    // position: the 20x20 box ends up centred on (100, 200).
    child.GetTransform().SetPosition({100, 200, 0});
    ui.Frames(1);
    ExpectBounds(child.CanvasBounds(), {90, 190}, {110, 210});
}

TEST(UIRect, ChildrenWithoutARectOrUnderAnInactiveParentAreNotLaidOut) {
    UIWorld ui;
    UIRect& parent = CentredParent(ui);
    // A scene object without a rectangle breaks the chain: layout passes from rectangle to
    // rectangle, so the orphan below has no parent box to be placed in.
    engine::SceneObject& plain = parent.Object().CreateChild("Plain");
    UIRect& orphan = UIRect::Create(plain, "Orphan");
    UIRect& child = UIRect::Create(parent.Object(), "Child");
    ui.Frames(1);
    EXPECT_TRUE(child.IsLaidOut());
    EXPECT_FALSE(orphan.IsLaidOut());
    EXPECT_EQ(child.GetCanvas(), &ui.canvas);
    // Being laid out is a state renewed by each pass, so the child loses it once its parent is
    // switched off and a frame has run.
    parent.Object().SetActive(false);
    ui.Frames(1);
    EXPECT_FALSE(child.IsLaidOut());
}
