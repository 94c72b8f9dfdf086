#include "game/ui/CanvasSetup.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "game/ui/UIBuilder.h"
#include "tests/game/ui/UITestScene.h"

#include <gtest/gtest.h>

using uitest::UITestScene;

TEST(CanvasSetup, DebugButtonDropsTheLayoutsListenersAndOnlyOpensTheMenu) {
    UITestScene s;
    engine::UIRect& corner = engine::UIRect::Create(s.canvas.Object(), "Corner");
    engine::Button& debug = game::UIBuilder::RoundedButton(corner.Object(), "DebugButton", "DBG", {150, 150});
    int layoutClicks = 0;
    debug.OnClick.SubscribeForever([&] { ++layoutClicks; });
    auto& setup = s.canvas.Object().AddComponent<game::CanvasSetup>();
    int opened = 0;
    setup.OnDebugButtonClicked.SubscribeForever([&] { ++opened; });
    EXPECT_EQ(setup.DebugButton(), &debug);
    s.engine.Frame();
    s.Tap({540, 960});
    EXPECT_EQ(layoutClicks, 0);
    EXPECT_EQ(opened, 1);
    // Wiring again never doubles the listener.
    setup.FixReferences();
    s.Tap({540, 960});
    EXPECT_EQ(opened, 2);
}

TEST(CanvasSetup, CanvasWithoutDebugButton) {
    UITestScene s;
    auto& setup = s.canvas.Object().AddComponent<game::CanvasSetup>();
    EXPECT_EQ(setup.DebugButton(), nullptr);
    // Searching again by hand must also cope with finding nothing.
    setup.FixReferences();
    EXPECT_EQ(setup.DebugButton(), nullptr);
}
