// The game-over panel drawn in a real window (offscreen under ctest, or an X server): the game started the
// way the executable starts it, the boat put past a quarter of the river and wrecked, then the panel's
// two states captured as screenshots in the test's working folder ("gameover-continue.png",
// "gameover-over.png") and their main buttons checked on the drawn frame.
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/TouchInput.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/UIRect.h"
#include "game/boat/Boat.h"
#include "game/core/StaticHelper.h"
#include "game/startup/GameApp.h"
#include "game/ui/UIBuilder.h"
#include "game/ui/UIDirector.h"
#include "game/ui/screens/GameOver.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowedGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace {

using testsupport::WindowedGame;

// A pixel of a button of the panel, as drawn: on its middle line, just inside its right end, clear of its
// label and its rounded corners.
glm::u8vec4 ButtonFace(const engine::PixelImage& image, const engine::Component& part) {
    const engine::Button* button = part.Object().GetComponentInChildren<engine::Button>(true);
    const engine::Bounds2& rect = button->Object().GetComponent<engine::UIRect>()->ScreenRect();
    const glm::vec2 at{rect.max.x - 12.0f, rect.Center().y};
    return image.At(static_cast<int>(at.x), static_cast<int>(at.y));
}

bool Near(glm::u8vec4 got, glm::vec4 expected, int tolerance) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(static_cast<int>(got[i]) - static_cast<int>(expected[i] * 255.0f + 0.5f)) > tolerance)
            return false;
    return true;
}

} // namespace

TEST(GameOverScreen, BothStatesAreDrawnOverTheWreck) {
    testsupport::TempDir save;
    WindowedGame game(save.Path());
    ASSERT_TRUE(game.app.Start()) << "GL tests need SDL_VIDEODRIVER=offscreen (EGL) or an X server";
    ASSERT_TRUE(
        game.RunUntil([] { return game::StaticHelper::boat && game::StaticHelper::uiDirector; }, 600));
    game.Seconds(0.5f);

    // A short drive, the boat put past a quarter of the first river, and wrecked there as the developer
    // key does.
    auto* touch = game.app.GetEngine().GetSystem<engine::TouchInput>();
    touch->Press(0, {360.0f, 600.0f});
    game.Seconds(0.5f);
    touch->Release(0, {360.0f, 600.0f});
    game::Boat& boat = *game::StaticHelper::boat;
    boat.progressOnPath = 0.4f;
    game.Seconds(0.5f);
    boat.OnBoatCrashed(nullptr);
    game::GameOver& over = *game::StaticHelper::uiDirector->GetPanel<game::GameOver>();
    ASSERT_TRUE(game.RunUntil([&] { return over.IsVisible(); }, 90));
    ASSERT_TRUE(over.stateContinue->Object().ActiveSelf());

    game.Seconds(3.7f); // the pop-ins and the no-thanks fade
    const std::optional<engine::PixelImage> continueShot = game.Shot("gameover-continue.png");
    ASSERT_TRUE(continueShot);
    EXPECT_TRUE(Near(ButtonFace(*continueShot, *over.continueButton), game::UIBuilder::BUTTON_COLOR, 12));
    EXPECT_TRUE(
        Near(ButtonFace(*continueShot, *over.noThanksButton), game::UIBuilder::SECONDARY_BUTTON_COLOR, 12));

    over.OnNoThanksButton();
    game.Seconds(1.2f);
    ASSERT_TRUE(over.stateOver->Object().ActiveSelf());
    const std::optional<engine::PixelImage> overShot = game.Shot("gameover-over.png");
    ASSERT_TRUE(overShot);
    EXPECT_TRUE(Near(ButtonFace(*overShot, *over.restartButton), game::UIBuilder::BUTTON_COLOR, 12));
}
