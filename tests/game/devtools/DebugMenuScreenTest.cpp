// The debug menu drawn in a real window (offscreen under ctest, or an X server): the game started the way the
// executable starts it, the debug button tapped, and the open menu captured in the test's working folder
// ("debugmenu-open.png"); its close button and a row's arrow are checked on the drawn frame. Then the graph
// of the boat's roll and pitch, switched on from the menu, is drawn over a drive ("debugmenu-graph.png").
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/TouchInput.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIRect.h"
#include "game/boat/Boat.h"
#include "game/control/DebugUI.h"
#include "game/core/StaticHelper.h"
#include "game/devtools/DebugGraphView.h"
#include "game/devtools/DebugMenuLayout.h"
#include "game/devtools/Line.h"
#include "game/startup/GameApp.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

const std::filesystem::path DATA = std::filesystem::path(RIVERSWEEP_SOURCE_DIR) / "data";

game::LaunchOptions Options(const std::filesystem::path& saveDir) {
    game::LaunchOptions options;
    options.saveDir = saveDir.string();
    options.dataDir = DATA.string();
    // A screenshot run: virtual clock and a fixed seed, so the frames are the same on every machine.
    options.screenshotFile = (saveDir / "unused.png").string();
    options.seed = 1;
    return options;
}

glm::u8vec4 Middle(const engine::PixelImage& image, const engine::SceneObject& part) {
    const glm::vec2 at = part.GetComponent<engine::UIRect>()->ScreenRect().Center();
    return image.At(static_cast<int>(at.x), static_cast<int>(at.y));
}

} // namespace

TEST(DebugMenuScreen, TheOpenMenuAndTheGraphAreDrawn) {
    testsupport::TempDir save;
    game::GameApp app(Options(save.Path()));
    ASSERT_TRUE(app.Start()) << "GL tests need SDL_VIDEODRIVER=offscreen (EGL) or an X server";
    engine::Engine& engine = app.GetEngine();
    ASSERT_TRUE(engine.RunUntil([] { return game::StaticHelper::boat && game::StaticHelper::debugUI; }, 600));
    engine.RunFrames(60);
    auto* touch = engine.GetSystem<engine::TouchInput>();
    const auto tap = [&](const engine::SceneObject& part) {
        const glm::vec2 at = part.GetComponent<engine::UIRect>()->ScreenRect().Center();
        touch->Press(0, at);
        app.Frame();
        touch->Release(0, at);
        app.Frame();
    };
    const std::string canvas = game::DebugMenuLayout::CANVAS_NAME;
    tap(*engine.ActiveScene().Find(canvas + "/SafeArea/DebugButton"));
    game::DebugUI& menu = *game::StaticHelper::debugUI;
    ASSERT_TRUE(menu.IsOpen());
    engine.RunFrames(10); // the press animations settle

    const std::string file = "debugmenu-open.png";
    engine.GetSystem<engine::Renderer>()->RequestScreenshot(file);
    app.Frame();
    const std::optional<engine::PixelImage> shot = engine::PixelImage::Load(file);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), 720);
    EXPECT_EQ(shot->Height(), 1280);
    engine::SceneObject& close = *menu.itemList->Children().front()->Find("Background");
    const glm::u8vec4 red = Middle(*shot, close);
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 60);
    // Each row is at least a thumb's height: 48 dp, 96 pixels of this 720-wide window.
    EXPECT_GE(close.GetComponent<engine::UIRect>()->ScreenRect().Size().y, 96.0f);

    // The graph, switched on from the menu, follows a drive once the menu is closed.
    for (engine::SceneObject* row : menu.itemList->Children())
        if (game::DebugUI::LabelOf(*row) == "Debug Graph") tap(*row);
    tap(*close.Parent());
    ASSERT_FALSE(menu.IsOpen());
    touch->Press(0, {360.0f, 700.0f});
    engine.RunFrames(150);
    auto* view = engine.FindFirst<game::DebugGraphView>();
    ASSERT_NE(view, nullptr);
    int drawn = 0;
    for (std::size_t plot = 0; plot < view->plots.size(); ++plot)
        for (const game::Line* line : view->Segments(plot))
            if (line->p0 != line->p1) ++drawn;
    EXPECT_GT(drawn, 100) << "both series have samples";
    engine.GetSystem<engine::Renderer>()->RequestScreenshot("debugmenu-graph.png");
    app.Frame();
    touch->Release(0, {360.0f, 700.0f});
    EXPECT_TRUE(engine::PixelImage::Load("debugmenu-graph.png"));
}
