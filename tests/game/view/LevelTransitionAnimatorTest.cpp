/*
 * These tests follow the black overlay that hides a change of level: fade out, exchange the level
 * and return to the menu while the screen is black, zoom in, then fade back. The overlay announces
 * the exchange and other parts react to it, so much of the checking is about order within a single
 * frame. The fixture joins the game controller, finger input, UI routing and camera rig, because
 * the transition touches all of them. A full run takes 36 frames, so waits of 40 frames are meant
 * to outlast it.
 */
#include "game/view/LevelTransitionAnimator.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UIRect.h"
#include "game/boat/Boat.h"
#include "game/campaign/LevelController.h"
#include "game/control/GameController.h"
#include "game/level/LevelLayout.h"
#include "game/services/Obrik.h"
#include "game/services/ObrikStandIn.h"
#include "game/services/ObrikSystem.h"
#include "game/ui/ObrikAdOverlay.h"
#include "tests/game/view/CameraWorld.h"
#include "tests/support/LogCapture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using game::LevelTransitionAnimator;
using testsupport::FixtureLevel;

namespace {

// The whole game flow around the transition: game controller, finger input, the UI pass, the rig and the
// overlay, on two levels that tell each other apart by name.
struct TransitionWorld : viewtest::CameraWorld {
    // Initialised after the base class, so the engine it is installed in already exists. The
    // reference is kept for hit tests.
    engine::PointerRouter& router = engine::PointerRouter::Install(engine);

    // The switches and levels are only recorded here and take effect in Start. Replacing the base
    // class's winding level with two named ones lets a test see whether the level advanced or was
    // loaded again.
    TransitionWorld() {
        withGameController = true;
        withBoatInput = true;
        withLevelTransition = true;
        FixtureLevel first = FixtureLevel::Straight(30);
        first.name = "FirstLevel";
        FixtureLevel second = FixtureLevel::Straight(40);
        second.name = "SecondLevel";
        mainLevels.levels = {first.MakeTemplate(), second.MakeTemplate()};
    }

    engine::GroupFader& Fader() { return *transition->canvasGroup; }
    // Looks the level up on each call, because the exchange replaces the layout object.
    std::string LevelName() { return levelController->currentLevel->Object().name; }
};

// What happened, in order, each with the frame and the overlay's opacity at that moment.
struct Timeline {
    std::vector<std::string> entries;
    // Builds entries such as "unload f15 a1.00", so one comparison covers what happened, in which
    // frame, and how black the screen was.
    void Add(TransitionWorld& world, const std::string& what) {
        entries.push_back(
            fmt::format("{} f{} a{:.2f}", what, world.engine.GetClock().FrameCount(), world.Fader().alpha));
    }
};

} // namespace

TEST(LevelTransitionAnimator, FadesOutExchangesTheLevelReturnsToTheMenuZoomsInAndFadesBack) {
    TransitionWorld world;
    world.Start();
    const glm::vec3 zoomedIn = world.View().CurrentPreset()->camPosition * world.View().zoomInMultiplier;
    const glm::vec3 zoomedOut = world.View().CurrentPreset()->camPosition;
    // Starts from the far position so that reaching the near one is a visible change.
    world.View().SetZoomedOutView(false);
    world.gameController->OnFinishReached(); // the level index advances; the rig glides to the finish
    ASSERT_EQ(world.levelController->data.levelIndex, 1);

    Timeline timeline;
    engine::Subscription reset = world.boat->OnReset.Subscribe([&] { timeline.Add(world, "unload"); });
    engine::Subscription loaded = world.levelController->OnLevelLoaded.Subscribe(
        [&] { timeline.Add(world, "loaded " + world.LevelName()); });
    // Subscribed after the game controller, so it hears of the exchange once the menu is back.
    engine::Subscription exchanged = world.transition->OnLevelExchanged.Subscribe(
        [&](bool afterWin) { timeline.Add(world, afterWin ? "exchanged after a win" : "exchanged"); });
    // The return to the menu is recognised by the advertisement placement it logs, which puts that
    // step in the same timeline as the events.
    const std::size_t listener = engine::Log::AddListener([&](const engine::LogLine& line) {
        if (line.text.find("ad_interstitial_level_completed") != std::string::npos)
            timeline.Add(world, "menu");
    });

    const std::int64_t start = world.engine.GetClock().FrameCount();
    world.transition->StartLevelTransition(true);
    EXPECT_TRUE(world.Fader().interactable);
    bool zoomSeen = false;
    float lastAlpha = world.Fader().alpha;
    bool fadingIn = false;
    // The limit of 120 frames ends the loop if the transition never finishes; the comparison below
    // then reports it instead of hanging.
    while (world.transition->IsTransitioning() && world.engine.GetClock().FrameCount() - start < 120) {
        world.Frames(1);
        // Polled after the frame, while the event entries are added during it. That is why the
        // zoom stands after the exchange in the list although both belong to frame 15.
        if (!zoomSeen && world.CamTransform().LocalPosition() == zoomedIn) {
            zoomSeen = true;
            timeline.Add(world, "zoomed in");
        }
        // The first drop in opacity marks the fade back. It is still printed as a1.00 because the
        // first step is too small to show in two decimals.
        if (!fadingIn && world.Fader().alpha < lastAlpha) {
            fadingIn = true;
            timeline.Add(world, "fade in");
        }
        lastAlpha = world.Fader().alpha;
    }
    timeline.Add(world, world.Fader().interactable ? "done, interactable" : "done");
    // The listener refers to local variables of this test, so it must be gone before they are.
    engine::Log::RemoveListener(listener);

    // Frames count from the start: the fade takes 15 frames (0.25 s) and the exchange happens in the frame
    // the screen turns black; 6 frames (0.1 s) of black, then 15 frames back: 36 frames, 0.6 s.
    const auto f = [&](int frame) { return fmt::format("f{}", start + frame); };
    const std::vector<std::string> expected = {
        "unload " + f(15) + " a1.00",    "loaded SecondLevel " + f(15) + " a1.00",
        "menu " + f(15) + " a1.00",      "exchanged after a win " + f(15) + " a1.00",
        "zoomed in " + f(15) + " a1.00",
        "fade in " + f(21) + " a1.00", // the first frame past the 0.1 s of black

        "done " + f(36) + " a0.00",
    };
    EXPECT_EQ(timeline.entries, expected);
    // If the two positions were equal, the zoom entry would say nothing about a zoom having
    // happened.
    EXPECT_NE(zoomedIn, zoomedOut);
    // Reaching the finish switched the follow off, so the return to the menu has to have switched
    // it on again.
    EXPECT_TRUE(world.Follow().IsEnabled());
}

TEST(LevelTransitionAnimator, FailureReloadsTheSameLevel) {
    TransitionWorld world;
    world.Start();
    // Kept only to compare addresses; the layout it points to is replaced by the reload.
    const game::LevelLayout* before = world.levelController->currentLevel;
    testsupport::LogCapture log;
    world.transition->StartLevelTransition(false);
    world.Frames(40);
    EXPECT_NE(world.levelController->currentLevel, before);
    EXPECT_EQ(world.LevelName(), "FirstLevel");
    EXPECT_EQ(log.Count("ad_interstitial_level_failed"), 1) << log.Dump();
}

// The key f takes the path after a win and g the path after a failure. The logged placement is
// what tells them apart, since both show the same fade.
TEST(LevelTransitionAnimator, DeveloperKeysStartTransitionsAsAfterAWinAndAFailure) {
    struct Case {
        int key;
        const char* placement;
    };
    const Case cases[] = {{'f', "ad_interstitial_level_completed"}, {'g', "ad_interstitial_level_failed"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        TransitionWorld world;
        world.Start();
        testsupport::LogCapture log;
        world.Key(c.key);
        // The key is noticed during a frame's update, so the transition cannot be running before
        // this.
        world.Frames(1);
        EXPECT_TRUE(world.transition->IsTransitioning());
        world.Frames(40);
        EXPECT_FALSE(world.transition->IsTransitioning());
        EXPECT_EQ(log.Count(c.placement), 1) << log.Dump();
    }
    // Other keys do nothing.
    TransitionWorld world;
    world.Start();
    world.Key('h');
    world.Frames(1);
    EXPECT_FALSE(world.transition->IsTransitioning());
}

TEST(LevelTransitionAnimator, WithoutAKeyboardNothingStartsATransition) {
    // A phone build has no hardware keyboard system to read.
    engine::Engine engine(true);
    // The engine is set up by hand with just the tween manager, without the game fixture. The
    // overlay's updates must cope with finding no keyboard and stay transparent.
    engine::TweenManager::Install(engine);
    LevelTransitionAnimator& overlay = LevelTransitionAnimator::CreateOverlay(engine.ActiveScene());
    engine.RunFrames(5);
    EXPECT_FALSE(overlay.IsTransitioning());
    EXPECT_FLOAT_EQ(overlay.canvasGroup->alpha, 0.0f);
}

// Sends a second request during the fade out, then a key press about 25 frames in, during the fade
// back. One unload in total proves that neither was carried out or queued for later.
TEST(LevelTransitionAnimator, RequestDuringATransitionIsIgnored) {
    TransitionWorld world;
    world.Start();
    int unloads = 0;
    engine::Subscription reset = world.boat->OnReset.Subscribe([&] { ++unloads; });
    world.transition->StartLevelTransition(true);
    world.Frames(5);
    world.transition->StartLevelTransition(false);
    world.Frames(20);
    world.Key('g');
    world.Frames(20);
    EXPECT_EQ(unloads, 1);
    EXPECT_FALSE(world.transition->IsTransitioning());
    EXPECT_FLOAT_EQ(world.Fader().alpha, 0.0f);
}

TEST(LevelTransitionAnimator, OverlayBlocksTouchesOnlyWhileItRuns) {
    TransitionWorld world;
    world.Start();
    world.Frames(1);
    world.transition->StartLevelTransition(false);
    // The overlay is only partly black at this point but must already catch touches.
    world.Frames(2);
    world.Hold();
    world.Frames(2);
    EXPECT_FALSE(world.boat->accelerating) << "a finger landing on the black does not drive";
    // The finger has to lift and land again, so the second half tests a new touch and not one that
    // began on the overlay.
    world.Lift();
    world.Frames(40);

    world.Hold();
    world.Frames(2);
    EXPECT_TRUE(world.boat->accelerating) << "the idle, transparent overlay lets the finger through";
    EXPECT_FALSE(world.Fader().interactable);
}

TEST(LevelTransitionAnimator, OverlayDrawsOverEverySiblingOnceStarted) {
    TransitionWorld world;
    world.Start();
    engine::SceneObject& parent = *world.transition->Object().Parent();
    engine::UIRect::Create(parent, "LaterPanel");
    world.Frames(1);
    // Confirms that the later panel really is last before the start; without this the check below
    // could pass with no move. The last child is drawn on top.
    ASSERT_NE(parent.Children().back(), &world.transition->Object());
    world.transition->StartLevelTransition(true);
    // No frame runs after the start, so the move to the end of the list must happen within the
    // call.
    EXPECT_EQ(parent.Children().back(), &world.transition->Object());
}

TEST(LevelTransitionAnimator, InterstitialAfterTheExchangeShowsOverTheBlackAndTheFadeBackWaitsForIt) {
    // Declared before the world and so destroyed after it. The services are reset even when a
    // failed ASSERT leaves the test early.
    struct ResetServices {
        ~ResetServices() { game::Obrik::Reset(); }
    } resetServices;
    TransitionWorld world;
    world.Start();
    world.engine.AddSystem(std::make_unique<game::ObrikSystem>());
    game::Obrik::Install(
        std::make_unique<game::ObrikStandIn>(game::ObrikStandInSettings{}, &world.engine.GetClock()));
    game::ObrikAdOverlay& overlay = game::ObrikAdOverlay::Create(world.Scene());
    world.Frames(1);

    world.transition->StartLevelTransition(true);
    ASSERT_TRUE(world.RunUntil([&] { return overlay.IsShowing(); }, 60));
    EXPECT_EQ(overlay.Placement()->text, "ad_interstitial_level_completed");
    EXPECT_FLOAT_EQ(world.Fader().alpha, 1.0f);
    world.Frames(1);
    engine::UIRect* hit = world.router.HitTest({360.0f, 640.0f});
    ASSERT_NE(hit, nullptr);
    // The black overlay moved itself above its siblings at the start, yet the topmost hit must
    // belong to the advertisement, or the player could not reach it.
    EXPECT_EQ(hit->Object().GetComponentInParent<game::ObrikAdOverlay>(), &overlay) << "over the black";
    // Game time is held: the screen stays black under the ad, and fades back once it has closed by itself.
    world.Frames(120);
    EXPECT_FLOAT_EQ(world.Fader().alpha, 1.0f);
    EXPECT_TRUE(world.transition->IsTransitioning());
    // RunUntil counts frames, so its limit works even while game time is held.
    ASSERT_TRUE(world.RunUntil([&] { return !overlay.IsShowing(); }, 120));
    EXPECT_TRUE(world.RunUntil([&] { return !world.transition->IsTransitioning(); }, 60));
    EXPECT_FLOAT_EQ(world.Fader().alpha, 0.0f);
}
