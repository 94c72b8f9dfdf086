// The settings panel, the rate panel, the exit prompt and the consent dialog drawn in a real window
// (offscreen under ctest, or an X server) on two phones: 720x1280, and 1080x2400 with a notch and a home bar
// (a safe area of 120 pixels at the top and 80 at the bottom). The game starts the way the executable starts
// it, with the consent dialog; each screen is captured in the test's working folder ("consent-720x1280.png",
// "settings-1080x2400.png", ...), and on the drawn frame every button of the screen lies inside the safe
// area, is at least a thumb's size and shows its face colour.
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScreen.h"
#include "game/core/StaticHelper.h"
#include "game/services/ObrikConsentDialog.h"
#include "game/startup/GameApp.h"
#include "game/ui/UIBuilder.h"
#include "game/ui/UIDirector.h"
#include "game/ui/screens/AndroidRate.h"
#include "game/ui/screens/ExitPopup.h"
#include "game/ui/screens/MainMenu.h"
#include "game/ui/screens/Settings.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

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

// Test names and failures name the phone.
void PrintTo(const Phone& phone, std::ostream* out) {
    *out << phone.name;
}

class SettingsScreens : public testing::TestWithParam<Phone> {
protected:
    SettingsScreens() : app(Options(save.Path(), GetParam())) {}

    static game::LaunchOptions Options(const std::filesystem::path& saveDir, const Phone& phone) {
        game::LaunchOptions options;
        options.saveDir = saveDir.string();
        options.dataDir = DATA.string();
        options.windowWidth = phone.width;
        options.windowHeight = phone.height;
        options.safeAreaTop = phone.safeTop;
        options.safeAreaBottom = phone.safeBottom;
        options.consentDialog = true;
        options.gdprApplicable = true;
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

    // Every active button under `root` as drawn on `image`: inside the safe area, a thumb's size at least,
    // and in its face colour just inside its right end.
    void ExpectButtonsFit(const engine::SceneObject& root, const engine::PixelImage& image, int expected) {
        const engine::UIScreen& screen = app.GetEngine().GetSystem<engine::PointerRouter>()->Screen();
        const engine::Bounds2 safe = screen.SafeArea();
        // The UI screen is the game's view; a window of another shape shows it in the middle.
        const glm::vec2 viewOffset =
            (glm::vec2(static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)) -
             screen.Size()) /
            2.0f;
        std::vector<engine::Button*> buttons;
        root.GetComponentsInChildren(buttons);
        int checked = 0;
        for (const engine::Button* button : buttons) {
            if (!button->Object().ActiveInHierarchy()) continue;
            SCOPED_TRACE(button->Object().name);
            ++checked;
            const engine::Bounds2 rect = button->Object().GetComponent<engine::UIRect>()->ScreenRect();
            EXPECT_GE(rect.min.x, safe.min.x - 0.5f);
            EXPECT_GE(rect.min.y, safe.min.y - 0.5f);
            EXPECT_LE(rect.max.x, safe.max.x + 0.5f);
            EXPECT_LE(rect.max.y, safe.max.y + 0.5f);
            const glm::vec2 units = button->Object().GetComponent<engine::UIRect>()->Size();
            EXPECT_GE(units.x, game::UIBuilder::MIN_TOUCH_TARGET);
            EXPECT_GE(units.y, game::UIBuilder::MIN_TOUCH_TARGET);
            const auto* face = button->Object().GetComponent<engine::Image>();
            if (!face || face->color.a < 1.0f) continue; // a switch row's face is its whole row, unpainted
            const glm::vec2 at = glm::vec2(rect.max.x - 14.0f, rect.Center().y) + viewOffset;
            const glm::u8vec4 got = image.At(static_cast<int>(at.x), static_cast<int>(at.y));
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(got[i], face->color[i] * 255.0f, 14.0f)
                    << "channel " << i << " at " << at.x << "," << at.y;
        }
        EXPECT_EQ(checked, expected);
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

TEST_P(SettingsScreens, AreDrawnInsideTheSafeAreaWithThumbSizedButtons) {
    ASSERT_TRUE(Started());
    engine::Engine& host = app.GetEngine();
    game::ObrikConsentDialog* consent = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] { return (consent = host.FindFirst<game::ObrikConsentDialog>()) && consent->IsOpen(); }, 60));
    Seconds(0.3f); // its pop-in
    std::optional<engine::PixelImage> shot = Shot("consent");
    ASSERT_TRUE(shot);
    ExpectButtonsFit(*consent->dialog, *shot, 2);
    consent->Answer(true);

    ASSERT_TRUE(RunUntil([] { return game::StaticHelper::uiDirector && game::StaticHelper::boat; }, 600));
    game::UIDirector& director = *game::StaticHelper::uiDirector;
    Seconds(0.1f); // the director's start-up
    // Each screen is shown without its pop-ins (what they end in is what is checked), so that the big
    // window draws as few frames as it can.
    director.EnterPanel<game::MainMenu>(false);
    director.EnterPanel<game::Settings>(false);
    Seconds(0.1f);
    shot = Shot("settings");
    ASSERT_TRUE(shot);
    ExpectButtonsFit(director.GetPanel<game::Settings>()->Object(), *shot, 4);

    director.EnterPanel<game::AndroidRate>(false);
    game::AndroidRate& rate = *director.GetPanel<game::AndroidRate>();
    rate.OnStarClick(3);
    Seconds(0.1f);
    shot = Shot("rate");
    ASSERT_TRUE(shot);
    // Five stars, the rate button and the close button.
    ExpectButtonsFit(rate.Object(), *shot, 7);

    director.EnterPanel<game::MainMenu>(false);
    director.PrependPopup<game::ExitPopup>(false);
    Seconds(0.1f);
    shot = Shot("exit");
    ASSERT_TRUE(shot);
    ExpectButtonsFit(director.GetPopup<game::ExitPopup>()->Object(), *shot, 2);
}

INSTANTIATE_TEST_SUITE_P(Phones, SettingsScreens,
                         testing::Values(Phone{"720x1280", 720, 1280, 0, 0},
                                         Phone{"1080x2400", 1080, 2400, 120, 80}),
                         [](const testing::TestParamInfo<Phone>& phone) {
                             return std::string("Phone") + std::to_string(phone.param.width) + "x" +
                                    std::to_string(phone.param.height);
                         });
