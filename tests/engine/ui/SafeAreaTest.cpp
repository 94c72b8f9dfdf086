/*
 * Checks that a SafeArea component fits its rectangle to the part of the screen left by the
 * insets. Insets are set on the screen in pixels, a frame applies them, and the resulting bounds
 * are compared in canvas units.
 */
#include "engine/ui/SafeArea.h"
#include "tests/engine/ui/UIWorld.h"

#include <gtest/gtest.h>

using engine::SafeAreaInsets;
using uitest::ExpectBounds;
using uitest::UIWorld;

TEST(SafeArea, FitsTheRectangleInsideTheInsets) {
    struct Case {
        const char* name;
        glm::vec2 screen;
        SafeAreaInsets insets; // pixels: top, bottom, left, right
        bool onlyTop;
        glm::vec2 min, max; // canvas units
    };
    // For the notch case y runs from 50 to 1920 - 100 = 1820, and x ends at 1080 - 20 = 1060. With
    // 1500 at both top and bottom, the pair is scaled by 1920 / 3000 to 960 each, so the edges
    // meet in the middle.
    const Case cases[] = {
        {"no insets", {1080, 1920}, {}, false, {0, 0}, {1080, 1920}},
        {"notch and home bar", {1080, 1920}, {100, 50, 0, 20}, false, {0, 50}, {1060, 1820}},
        // Half the pixels: every inset counts twice in canvas units.
        {"scaled screen", {540, 960}, {50, 25, 10, 0}, false, {20, 50}, {1080, 1820}},
        {"top edge only", {1080, 1920}, {100, 50, 30, 20}, true, {0, 0}, {1080, 1820}},
        {"negative insets count as zero", {1080, 1920}, {-40, -1, 0, 0}, false, {0, 0}, {1080, 1920}},
        // Insets taller than the screen are scaled down to meet: the area is empty, never inverted.
        {"insets past the screen", {1080, 1920}, {1500, 1500, 0, 0}, false, {0, 960}, {1080, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIWorld ui;
        ui.screen.SetSize(c.screen);
        ui.screen.SetSafeAreaInsets(c.insets);
        engine::UIRect& rect = engine::UIRect::Create(ui.Root(), "Safe");
        auto& safe = rect.Object().AddComponent<engine::SafeArea>();
        // Top stays on by default, so switching the other three off leaves it as the only edge
        // applied.
        safe.applyBottom = safe.applyLeft = safe.applyRight = !c.onlyTop;
        ui.Frames(1);
        ExpectBounds(rect.CanvasBounds(), c.min, c.max, 1e-2f);
        const engine::Bounds2 safePixels = ui.screen.SafeArea();
        // Equal edges are allowed, as an empty area is valid.
        EXPECT_LE(safePixels.min.y, safePixels.max.y);
    }
}

// The parent covers y from 100 to 1820, yet the rectangle must match the screen's area, so the
// parent's offset has to be taken out. With 80 at the top it ends at 1840, still above its parent.
TEST(SafeArea, FollowsInsetChangesAndWorksInsideAnOffsetParent) {
    UIWorld ui;
    auto& parent = ui.Box(ui.Root(), "Parent", {0, 100}, {1080, 1720});
    engine::UIRect& rect = engine::UIRect::Create(parent.Object(), "Safe");
    rect.Object().AddComponent<engine::SafeArea>();
    ui.Frames(1);
    ExpectBounds(rect.CanvasBounds(), {0, 0}, {1080, 1920}, 1e-2f);
    ui.screen.SetSafeAreaInsets({80, 0, 0, 0});
    ui.Frames(1);
    ExpectBounds(rect.CanvasBounds(), {0, 0}, {1080, 1840}, 1e-2f);
}
