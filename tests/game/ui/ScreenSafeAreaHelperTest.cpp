/*
 * Checks that an element's y becomes the bottom safe-area inset, negated, multiplied by the offset
 * and converted from pixels to canvas units by 1920 / screen height.
 */
#include "game/ui/ScreenSafeAreaHelper.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScreen.h"
#include "tests/game/ui/UITestScene.h"

#include <gtest/gtest.h>

using game::ScreenSafeAreaHelper;
using uitest::UITestScene;

TEST(ScreenSafeAreaHelper, LiftsTheElementByTheBottomInsetInCanvasUnits) {
    struct Case {
        const char* name;
        glm::vec2 screen;
        float bottomInset; // pixels
        float offset;
        float y;
    };
    // The scaler's reference height is 1920; the element starts at y = 200.
    const Case cases[] = {
        {"no inset: left where it is", {1080, 1920}, 0.0f, 1.0f, 200.0f},
        {"reference screen", {1080, 1920}, 60.0f, 1.0f, -60.0f},
        {"smaller screen: inset scaled up", {720, 1280}, 60.0f, 1.0f, -90.0f},
        {"half the offset", {720, 1280}, 60.0f, 0.5f, -45.0f},
        {"taller screen", {1080, 2340}, 90.0f, 1.0f, -90.0f * 1920.0f / 2340.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UITestScene s;
        s.router.Screen().SetSize(c.screen);
        s.router.Screen().SetSafeAreaInsets({0.0f, c.bottomInset, 0.0f, 0.0f});
        engine::UIRect& rect = UITestScene::Box(s.canvas.Object(), "Bar", {0, 200}, {1080, 150});
        rect.Object().AddComponent<ScreenSafeAreaHelper>().offset = c.offset;
        s.engine.Frame();
        // With an inset, the result replaces the starting 200 instead of adding to it: 60 px on a
        // 1280 px high screen is 60 * 1920 / 1280 = 90 units, so y is -90, or -45 at half the
        // offset.
        EXPECT_NEAR(rect.anchoredPosition.y, c.y, 1e-3f);
        EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 0.0f);
    }
    // A screen height of 0 gives 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(ScreenSafeAreaHelper::InsetInCanvasUnits(60.0f, 1920.0f, 0.0f), 0.0f);
}
