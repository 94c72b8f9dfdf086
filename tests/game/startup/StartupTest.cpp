#include "engine/core/Engine.h"
#include "engine/input/Keyboard.h"
#include "engine/input/TouchInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "game/control/LoadingController.h"
#include "game/core/StaticHelper.h"
#include "game/services/Obrik.h"
#include "game/services/ObrikConsentDialog.h"
#include "game/services/PersistentData.h"
#include "game/startup/GameApp.h"
#include "game/ui/BannerStrip.h"
#include "game/ui/UIDirector.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StdoutCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using game::GameApp;
using game::LaunchOptions;

namespace {

struct StartupRun {
    explicit StartupRun(LaunchOptions options)
        : app([&] {
              options.headless = true;
              options.saveDir = dir.Path().string();
              return options;
          }()) {
        EXPECT_TRUE(app.Start());
    }
    // Frames until "GameScene" is the loaded scene; 0 when it never is within `limit`.
    int FramesUntilGameScene(int limit = 1200) {
        for (int frame = 1; frame <= limit; ++frame) {
            app.Frame();
            if (app.GetEngine().ActiveScene().Name() == "GameScene") return frame;
        }
        return 0;
    }
    testsupport::LogCapture log;
    testsupport::TempDir dir;
    GameApp app;
};

LaunchOptions WithDelay(double seconds) {
    LaunchOptions options;
    options.sdkInitDelay = seconds;
    return options;
}

} // namespace

// The bar starts before the first frame's tween update, so its 2.25 s (135 frames at 60 Hz) end in frame 135;
// the controller sees that in the frame after.
constexpr int FRAME_AFTER_BAR = 136;

TEST(Startup, ServicesReadyBeforeTheBarEndsLoadsInTheFrameAfterTheBar) {
    StartupRun run(WithDelay(0.5));
    EXPECT_EQ(run.FramesUntilGameScene(), FRAME_AFTER_BAR);
    EXPECT_EQ(run.log.Count("[Startup] GameScene started"), 1);
}

TEST(Startup, BarDoneBeforeTheServicesLoadsInTheFirstFrameTheyReportReady) {
    StartupRun run(WithDelay(4.0));
    // 4 s of virtual time have passed at the end of frame 240.
    EXPECT_EQ(run.FramesUntilGameScene(), 240);
}

TEST(Startup, ServicesThatNeverInitialiseKeepTheLoadingSceneWithoutLimit) {
    StartupRun run(WithDelay(-1.0));
    EXPECT_EQ(run.FramesUntilGameScene(900), 0);
    EXPECT_EQ(run.app.GetEngine().ActiveScene().Name(), "Loading");
}

// The consent dialog of the loading scene, once a frame has laid it out.
static game::ObrikConsentDialog& ConsentDialog(GameApp& app) {
    auto* dialog = app.GetEngine().FindFirst<game::ObrikConsentDialog>();
    EXPECT_NE(dialog, nullptr);
    return *dialog;
}

static glm::vec2 CentreOf(const engine::Button* button) {
    return button->Object().GetComponent<engine::UIRect>()->ScreenRect().Center();
}

// Formerly any finger lifted anywhere closed the dialog, so a blind tap on the loading screen answered it
// unseen; now only its buttons (and Return, its default button) answer it, and the answer is kept.
TEST(Startup, TheConsentDialogHoldsTheLoadUntilOneOfItsAnswersIsChosen) {
    enum class Answer { Accept, Decline, ReturnKey };
    struct Case {
        Answer answer;
        bool accepted;
    };
    for (const Case c :
         {Case{Answer::Accept, true}, Case{Answer::Decline, false}, Case{Answer::ReturnKey, true}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        LaunchOptions options = WithDelay(0.5);
        options.consentDialog = true;
        StartupRun run(options);
        game::ObrikConsentDialog& dialog = ConsentDialog(run.app);
        auto& touch = *run.app.GetEngine().GetSystem<engine::TouchInput>();
        // A tap on the dimmed screen around the card changes nothing.
        touch.Press(0, {40, 40});
        touch.Release(0, {40, 40});
        EXPECT_EQ(run.FramesUntilGameScene(400), 0) << "the dialog is still open";
        EXPECT_TRUE(dialog.IsOpen());
        EXPECT_FALSE(game::Obrik::StandIn().ConsentAnswer().has_value());

        if (c.answer == Answer::ReturnKey) {
            run.app.GetEngine().GetSystem<engine::Keyboard>()->Press(engine::Keyboard::RETURN);
        } else {
            const glm::vec2 at =
                CentreOf(c.answer == Answer::Accept ? dialog.acceptButton : dialog.declineButton);
            EXPECT_GT(at.y, 0.0f);
            touch.Press(0, at);
            run.app.Frame();
            touch.Release(0, at);
        }
        EXPECT_GT(run.FramesUntilGameScene(5), 0);
        EXPECT_EQ(run.log.Count("[Obrik] consent dialog closed"), 1);
        EXPECT_EQ(game::Obrik::StandIn().ConsentAnswer(), std::optional<bool>(c.accepted));
    }
}

TEST(Startup, TheBotAnswersTheConsentDialogAndTheGameSceneLoads) {
    testsupport::StdoutCapture out;
    LaunchOptions options = WithDelay(0.5);
    options.consentDialog = true;
    options.autoplay = true;
    options.levels = 1;
    StartupRun run(options);
    EXPECT_GT(run.FramesUntilGameScene(400), 0);
    EXPECT_EQ(run.log.Count("[Autoplay] The bot accepts the consent dialog."), 1);
    EXPECT_EQ(game::Obrik::StandIn().ConsentAnswer(), std::optional<bool>(true));
    EXPECT_EQ(out.Text(), "") << "the loading scene's bot writes no lines";
}

TEST(Startup, GameSceneStartClearsTheFirstLaunchMarker) {
    StartupRun run(WithDelay(0.0));
    EXPECT_EQ(run.app.GetPrefs().GetInt("__FIRST__LAUNCH__", 1), 1);
    ASSERT_GT(run.FramesUntilGameScene(), 0);
    EXPECT_EQ(run.app.GetPrefs().GetInt("__FIRST__LAUNCH__", 1), 0);
}

TEST(Startup, GameSceneHasTheDirectorAndTheBannerInTheSafeArea) {
    LaunchOptions options = WithDelay(0.0);
    options.safeAreaBottom = 40;
    StartupRun run(options);
    ASSERT_GT(run.FramesUntilGameScene(), 0);
    run.app.Frame();
    game::UIDirector* director = game::StaticHelper::uiDirector;
    ASSERT_NE(director, nullptr);
    auto* banner = run.app.GetEngine().FindFirst<game::BannerStrip>();
    ASSERT_NE(banner, nullptr);
    // The publisher services show their banner at start-up; the 720x1280 screen shows 1080x1920 canvas units.
    ASSERT_TRUE(banner->Strip()->Object().ActiveSelf());
    EXPECT_NEAR(banner->Strip()->ScreenRect().max.y, 1280.0f - 40.0f, 1e-3f);
    int backs = 0;
    engine::Subscription back = director->OnBackPressed.Subscribe([&] { ++backs; });
    run.app.GetEngine().GetSystem<engine::Keyboard>()->Press(engine::Keyboard::ESCAPE);
    run.app.Frame();
    EXPECT_EQ(backs, 1);
}

// scripts/startup-time waits for this line; its phases say where a start's time went.
TEST(Startup, TheFirstFrameIsLoggedOnceWithTheStartPhases) {
    StartupRun run(LaunchOptions{});
    for (int frame = 0; frame < 3; ++frame)
        run.app.Frame();
    EXPECT_EQ(run.log.Count("[Startup] Loading scene's first frame done after "), 1);
    std::vector<std::string> names;
    for (const game::StartupTimeline::Phase& phase : run.app.Timeline().Phases()) {
        names.push_back(phase.name);
        EXPECT_GE(phase.ms, 0.0) << phase.name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"save folder", "audio", "renderer", "services",
                                               "loading scene", "first frame"}));
}
