// The customize screen drawn in a real window (offscreen under ctest, or an X server) on two phones:
// 720x1280, and 1080x2400 with a notch and a home bar (a safe area of 120 pixels at the top and 80 at the
// bottom). With two skins bought and one of them worn, the page shows locked, owned and selected cells with
// the skins' pictures ("customize-720x1280.png"); a purchase then runs the roulette
// ("customize-roulette-720x1280.png"). On the drawn frames every button lies inside the safe area and is at
// least a thumb's size, a locked skin's picture is a silhouette and an owned one's is not.
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScreen.h"
#include "game/control/GameController.h"
#include "game/core/StaticHelper.h"
#include "game/customize/CustomizeCell.h"
#include "game/customize/CustomizePage.h"
#include "game/customize/UnlockSystem.h"
#include "game/startup/GameApp.h"
#include "game/ui/UIBuilder.h"
#include "game/ui/UIDirector.h"
#include "game/ui/screens/Customize.h"
#include "game/ui/screens/MainMenu.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path DATA = std::filesystem::path(RIVERSWEEP_SOURCE_DIR) / "data";

struct Phone {
    const char* name;
    int width;
    int height;
    int safeTop;
    int safeBottom;
};

void PrintTo(const Phone& phone, std::ostream* out) {
    *out << phone.name;
}

class CustomizeScreen : public testing::TestWithParam<Phone> {
protected:
    CustomizeScreen() : app(Options(save.Path(), GetParam())) {}

    static game::LaunchOptions Options(const std::filesystem::path& saveDir, const Phone& phone) {
        game::LaunchOptions options;
        options.saveDir = saveDir.string();
        options.dataDir = DATA.string();
        options.windowWidth = phone.width;
        options.windowHeight = phone.height;
        options.safeAreaTop = phone.safeTop;
        options.safeAreaBottom = phone.safeBottom;
        // A screenshot run: the clock is virtual and the seed fixed, so the frames are the same every run.
        options.screenshotFile = (saveDir / "unused.png").string();
        options.seed = 1;
        return options;
    }

    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            app.Frame();
        }
        return done();
    }
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            app.Frame();
    }
    std::optional<engine::PixelImage> Shot(const std::string& screen) {
        const std::string file = screen + "-" + GetParam().name + ".png";
        app.GetEngine().GetSystem<engine::Renderer>()->RequestScreenshot(file);
        app.Frame();
        return engine::PixelImage::Load(file);
    }
    glm::vec2 ViewOffset() {
        const engine::UIScreen& screen = app.GetEngine().GetSystem<engine::PointerRouter>()->Screen();
        return (glm::vec2(static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)) -
                screen.Size()) /
               2.0f;
    }
    void ExpectButtonsFit(const engine::SceneObject& root, int expected) {
        const engine::Bounds2 safe = app.GetEngine().GetSystem<engine::PointerRouter>()->Screen().SafeArea();
        std::vector<engine::Button*> buttons;
        root.GetComponentsInChildren(buttons);
        int checked = 0;
        for (const engine::Button* button : buttons) {
            if (!button->Object().ActiveInHierarchy()) continue;
            SCOPED_TRACE(button->Object().name);
            ++checked;
            const engine::UIRect& rect = *button->Object().GetComponent<engine::UIRect>();
            const engine::Bounds2 pixels = rect.ScreenRect();
            EXPECT_GE(pixels.min.x, safe.min.x - 0.5f);
            EXPECT_GE(pixels.min.y, safe.min.y - 0.5f);
            EXPECT_LE(pixels.max.x, safe.max.x + 0.5f);
            EXPECT_LE(pixels.max.y, safe.max.y + 0.5f);
            EXPECT_GE(rect.Size().x, game::UIBuilder::MIN_TOUCH_TARGET);
            EXPECT_GE(rect.Size().y, game::UIBuilder::MIN_TOUCH_TARGET);
        }
        EXPECT_EQ(checked, expected);
    }
    // The brightest pixel of a cell's picture, on `image`, below its locked badge (the top right corner): a
    // silhouette is dark all over.
    int Brightest(const game::CustomizeCell& cell, const engine::PixelImage& image) {
        const engine::Bounds2 pixels = cell.icon->Object().GetComponent<engine::UIRect>()->ScreenRect();
        const glm::vec2 offset = ViewOffset();
        const float top = pixels.min.y + 0.4f * (pixels.max.y - pixels.min.y);
        int best = 0;
        for (float y = top; y < pixels.max.y - 4; y += 3)
            for (float x = pixels.min.x + 4; x < pixels.max.x - 4; x += 3) {
                const glm::u8vec4 at =
                    image.At(static_cast<int>(x + offset.x), static_cast<int>(y + offset.y));
                best = std::max(best, static_cast<int>(at.r) + at.g + at.b);
            }
        return best;
    }

    testing::AssertionResult Started() {
        if (!app.Start())
            return testing::AssertionFailure() << "GL tests need SDL_VIDEODRIVER=offscreen or X";
        return testing::AssertionSuccess();
    }

    testsupport::TempDir save;
    game::GameApp app;
};

} // namespace

TEST_P(CustomizeScreen, ShowsLockedOwnedAndSelectedSkinsAndTheRoulette) {
    ASSERT_TRUE(Started());
    ASSERT_TRUE(RunUntil([] { return game::StaticHelper::uiDirector && game::StaticHelper::boat; }, 600));
    game::UIDirector& director = *game::StaticHelper::uiDirector;
    game::UnlockSystem& unlocks = *game::StaticHelper::unlockSystem;
    Seconds(0.1f); // the director's start-up
    unlocks.SetItemUnlocked("canoe", false);
    unlocks.SetItemUnlocked("duck", false);
    unlocks.SetItemSelected("duck", true);
    game::StaticHelper::gameController->AddCoins(1000, true);
    director.EnterPanel<game::MainMenu>(false);
    director.EnterPanel<game::Customize>(false);
    Seconds(0.8f); // the preview's swap
    game::Customize& customize = *director.GetPanel<game::Customize>();
    std::optional<engine::PixelImage> shot = Shot("customize");
    ASSERT_TRUE(shot);
    // Back, the random unlock and the nine skins.
    ExpectButtonsFit(customize.Object(), 11);
    const game::CustomizePage& page = *customize.pages.at(0);
    for (const game::CustomizeCell* cell : page.cells) {
        SCOPED_TRACE(cell->Name());
        if (cell->locked)
            EXPECT_LT(Brightest(*cell, *shot), 3 * 90) << "a silhouette";
        else
            EXPECT_GT(Brightest(*cell, *shot), 3 * 150) << "the picture";
    }

    customize.OnCoinPageUnlockButton();
    Seconds(2.0f);
    ASSERT_TRUE(customize.RouletteRunning());
    shot = Shot("customize-roulette");
    ASSERT_TRUE(shot);
    // The highlight is on a locked cell; the end of the show is the headless tests' (every frame costs here).
    int highlighted = 0;
    for (const game::CustomizeCell* cell : page.cells)
        if (cell->stateHighlighted->ActiveSelf()) {
            ++highlighted;
            EXPECT_TRUE(cell->locked) << cell->Name();
        }
    EXPECT_EQ(highlighted, 1);
}

INSTANTIATE_TEST_SUITE_P(Phones, CustomizeScreen,
                         testing::Values(Phone{"720x1280", 720, 1280, 0, 0},
                                         Phone{"1080x2400", 1080, 2400, 120, 80}),
                         [](const testing::TestParamInfo<Phone>& phone) {
                             return std::string("Phone") + std::to_string(phone.param.width) + "x" +
                                    std::to_string(phone.param.height);
                         });
