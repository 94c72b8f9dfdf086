#include "game/ui/CanvasSetup.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "game/ui/UIBuilder.h"
#include "tests/game/ui/UITestScene.h"

#include <gtest/gtest.h>

using uitest::UITestScene;

TEST(CanvasSetup, DebugButtonLosesTheListenersTheLayoutGaveIt) {
    UITestScene s;
    engine::UIRect& corner = engine::UIRect::Create(s.canvas.Object(), "Corner");
    engine::Button& debug = game::UIBuilder::RoundedButton(corner.Object(), "DebugButton", "DBG", {150, 150});
    int clicks = 0;
    debug.OnClick.SubscribeForever([&] { ++clicks; });
    auto& setup = s.canvas.Object().AddComponent<game::CanvasSetup>();
    EXPECT_EQ(setup.DebugButton(), &debug);
    s.engine.Frame();
    s.Tap({540, 960});
    // The game has no debug menu for it to open, so the button does nothing.
    EXPECT_EQ(clicks, 0);
}

TEST(CanvasSetup, CanvasWithoutDebugButton) {
    UITestScene s;
    auto& setup = s.canvas.Object().AddComponent<game::CanvasSetup>();
    EXPECT_EQ(setup.DebugButton(), nullptr);
    setup.FixReferences();
    EXPECT_EQ(setup.DebugButton(), nullptr);
}
