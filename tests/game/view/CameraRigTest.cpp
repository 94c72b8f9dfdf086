/*
 * These tests run the built rig in a whole game world and check what it does for the boat, the
 * cameras and the player's screen. The rig is a root that follows the boat, with the main and UI
 * cameras below it, so gliding and following move the root while shaking and zooming move the main
 * camera locally. Start has to come before the rig is touched. The fixture advances 60 frames a
 * second, and the durations here are given as frame counts on that basis.
 */
#include "game/view/CameraRig.h"

#include "engine/core/SceneObject.h"
#include "engine/math/SpaceMath.h"
#include "engine/tween/TweenManager.h"
#include "game/boat/Boat.h"
#include "game/campaign/LevelController.h"
#include "game/control/GameController.h"
#include "game/control/Runner.h"
#include "game/core/StaticHelper.h"
#include "game/level/LevelLayout.h"
#include "game/path/BezierSpline.h"
#include "tests/game/view/CameraWorld.h"

#include <cmath>
#include <gtest/gtest.h>

using game::CameraPreset;
using game::StaticHelper;
using testsupport::FixtureLevel;
using viewtest::CameraWorld;

// Checks the wiring that the rest of the game reaches through the registry and the boat, so a
// renamed object or a changed parent shows up here first.
TEST(CameraRig, FillsTheRegistrySlotsOfItsCamerasAndGivesTheBoatItsCameraToShake) {
    CameraWorld world;
    world.Start();
    const game::CameraRig& rig = world.cameraRig;
    EXPECT_EQ(StaticHelper::cameraViewController, rig.view);
    ASSERT_NE(StaticHelper::uiCamera, nullptr);
    EXPECT_EQ(StaticHelper::uiCamera, rig.uiCamera);

    EXPECT_EQ(rig.mainCamera->Object().tag, StaticHelper::MAIN_CAMERA_TAG);
    EXPECT_EQ(rig.mainCamera->Object().name, "Main Camera");
    EXPECT_EQ(rig.mainCamera->Object().Parent(), rig.root);
    EXPECT_EQ(rig.uiCamera->Object().name, "UICamera");
    // The UI camera is a sibling of the main camera, not its child. It follows the root but does
    // not inherit the local movement of a shake or a zoom.
    EXPECT_EQ(rig.uiCamera->Object().Parent(), rig.mainCamera->Object().Parent());
    EXPECT_EQ(rig.view->cam, rig.mainCamera);
    EXPECT_EQ(rig.follow->Target, &world.boat->Object());
    EXPECT_EQ(world.boat->mainCamera, &rig.mainCamera->GetTransform());
    // The UI layer's effects show on the UI camera only, over the scene.
    const unsigned ui = engine::Layers::Mask(game::CameraRig::UI_LAYER);
    // The two masks may not overlap, or the UI layer's effects would be drawn twice. The UI
    // camera's greater depth makes it draw after the scene.
    EXPECT_EQ(rig.mainCamera->cullingMask & ui, 0u);
    EXPECT_EQ(rig.uiCamera->cullingMask, ui);
    EXPECT_GT(rig.uiCamera->depth, rig.mainCamera->depth);
}

// The framings every portrait phone sees: the boat low on the screen but clear of the menu's play button
// (which stands in the bottom band of the screen), at least 1.5 s of river ahead at top speed on screen, and
// the river seen from slightly above. A tall phone keeps the width and shows more above the boat.
TEST(CameraRig, EveryShippedFramingShowsTheBoatLowAndTheRiverAhead) {
    const std::vector<CameraPreset> presets = viewtest::ShippedPresets();
    ASSERT_FALSE(presets.empty());
    struct Shape {
        const char* name;
        float aspect;
        float highestBoat; // share of the screen's height
    };
    // The 9:22 screen allows the boat up to 0.4 of the height instead of a third, because the
    // extra height moves the boat's share upwards.
    const Shape shapes[] = {
        {"9:16", 9.0f / 16.0f, 1.0f / 3.0f}, {"9:22", 9.0f / 22.0f, 0.4f}, {"3:4", 3.0f / 4.0f, 1.0f / 3.0f}};
    for (int index = 0; index < static_cast<int>(presets.size()); ++index) {
        for (const Shape& shape : shapes)
            for (const bool zoomedIn : {false, true}) {
                const CameraPreset& preset = presets[static_cast<std::size_t>(index)];
                // Zooming has no effect on framings that turn with the boat, so that combination
                // would only repeat the zoomed-out one.
                if (zoomedIn && preset.thirdPerson) continue;
                SCOPED_TRACE(preset.name + (zoomedIn ? " zoomed in" : " zoomed out") + " at " + shape.name);
                CameraWorld world(index);
                // A straight river replaces the fixture's winding one before Start, so the boat
                // should stay on the screen's centre line. The length of 80 leaves room for the
                // run-up and the look ahead.
                world.mainLevels.levels = {FixtureLevel::Straight(80).MakeTemplate()};
                world.Start();
                world.DriveLikeTheGame();
                world.Cam().SetAspect(shape.aspect);
                if (zoomedIn) world.View().SetZoomedInView(false);
                world.boat->accelerating = true;
                // One second of driving. Top speed is reached after 10 / 40 = 0.25 s, so the
                // camera has the rest of the second to show the steady state.
                world.Frames(60);
                ASSERT_NEAR(world.boat->currentSpeed, CameraWorld::TOP_SPEED, 1e-3f);

                const glm::vec3 boat = world.OnScreen(world.BoatPosition());
                // A positive depth means the point is in front of the camera; without it the
                // screen fractions would prove nothing.
                EXPECT_GT(boat.z, 0.0f);
                EXPECT_NEAR(boat.x, 0.5f, 0.01f);
                // The zoomed-in view is the one a return to the menu leaves behind, so it has the
                // stricter lower limit.
                EXPECT_GT(boat.y, zoomedIn ? 0.24f : 0.15f)
                    << "the boat is clear of the bottom edge and the play button";
                EXPECT_LT(boat.y, shape.highestBoat) << "the boat sits low";

                game::BezierSpline& river = *world.boat->path;
                const float aheadLength = 1.5f * CameraWorld::TOP_SPEED;
                // Path positions are fractions of its length, so the 1.5 * 10 = 15 units ahead are
                // divided by the accurate length. A result of 1 or more would lie past the end of
                // the river.
                const float u = world.boat->progressOnPath + aheadLength / river.GetAccurateDistance();
                ASSERT_LT(u, 1.0f);
                const glm::vec3 ahead = world.OnScreen(river.GetAccuratePoint(u));
                EXPECT_GT(ahead.z, 0.0f);
                EXPECT_GT(ahead.y, boat.y);
                EXPECT_LT(ahead.y, 0.95f) << "1.5 s of river ahead are on screen";

                // The forward vector points down when the camera looks at the river from above, so
                // its y is negative. A y of -0.5 gives a tilt of 30 degrees.
                const float tilt = -std::asin(world.CamTransform().Forward().y) * engine::math::RAD_TO_DEG;
                EXPECT_GE(tilt, 10.0f) << "seen from above";
                EXPECT_LE(tilt, 45.0f) << "a slight angle, not a map";
            }
    }
}

// Follows the rig over the finish: the follow goes off, a one-second glide takes the root to the
// finish area, and the return to the menu switches the follow on again.
TEST(CameraRig, FinishGlidesTheRigToTheFinishCircleInOneSecondWithTheFollowOff) {
    CameraWorld world;
    world.withGameController = true;
    world.Start();
    world.DriveLikeTheGame();
    world.boat->accelerating = true;
    ASSERT_TRUE(world.RunUntil([&] { return world.boat->finished; }));
    EXPECT_FALSE(world.Follow().IsEnabled());

    const glm::vec3 from = world.Root().Position();
    const engine::SceneObject* finishArea =
        world.levelController->currentLevel->finishPath->Object().Parent();
    const glm::vec3 to = finishArea->transform.Position();
    // A start too close to the target would make the share computed below meaningless.
    ASSERT_GT(glm::length(to - from), 1.0f);
    world.Frames(30);
    // The default ease (out-quad) is past half way at half time.
    const float share = glm::length(world.Root().Position() - from) / glm::length(to - from);
    // Out-quad gives 1 - (1 - 0.5)^2 = 0.75 at half time. At that point the ease advances by about
    // 0.017 a frame, so the tolerance allows for roughly one frame.
    EXPECT_NEAR(share, 0.75f, 0.02f);
    world.Frames(30);
    EXPECT_NEAR(glm::length(world.Root().Position() - to), 0.0f, 1e-4f);
    // The boat laps the finish circle; the rig stays on the finish area.
    world.Frames(60);
    EXPECT_NEAR(glm::length(world.Root().Position() - to), 0.0f, 1e-4f);
    // Shows that the boat really is elsewhere; otherwise a rig still following it could pass the
    // check above.
    EXPECT_GT(glm::length(world.BoatPosition() - to), 1.0f);

    // Back to the menu: the rig follows the boat again.
    world.gameController->LoadMainMenuAfterGame(true);
    EXPECT_TRUE(world.Follow().IsEnabled());
    world.Frames(1);
    EXPECT_NEAR(glm::length(world.Root().Position() - world.BoatPosition()), 0.0f, 1e-4f);
}

// The glide and the follow both write the root's position, so switching the follow on has to
// cancel the glide instead of leaving the two to compete.
TEST(CameraRig, FollowSwitchedBackOnStopsAGlideStillUnderWay) {
    CameraWorld world;
    world.withGameController = true;
    world.Start();
    world.gameController->MoveCameraToFinish();
    // A third of the 60-frame glide, so the tween is certainly still alive when the follow
    // returns. The 60 frames after it reach past the moment the glide would have ended.
    world.Frames(20);
    world.gameController->EnableCameraFollow();
    world.Frames(60);
    EXPECT_NEAR(glm::length(world.Root().Position() - world.BoatPosition()), 0.0f, 1e-4f);
    EXPECT_FALSE(world.tweens.IsTweeningId(game::GameController::CAMERA_TO_FINISH_ID));
}

// Runs the crash shake with the camera at rest and in the middle of a zoom. Either way the camera
// must end on the preset's own position with no tween left on it.
TEST(CameraRig, CrashShakesTheMainCameraForSixTenthsOfASecondAndLeavesItAtRest) {
    for (const bool duringZoom : {false, true}) {
        SCOPED_TRACE(duringZoom ? "while the play zoom runs" : "at rest");
        CameraWorld world;
        world.Start();
        if (duringZoom) {
            // Jumps to the near position and starts the half-second zoom out, so after 10 of its
            // 30 frames the camera is still well on its way.
            world.View().SetZoomedInView(false);
            world.View().SetZoomedOutView(true);
            world.Frames(10);
        }
        // Offsets are measured from the zoomed-out position even while zooming. The limit holds
        // from the first frame after the crash, so the crash must finish a running zoom at once
        // and not shake around a half-way point.
        const glm::vec3 rest = world.View().CurrentPreset()->camPosition;
        world.boat->OnBoatCrashed(nullptr);
        float largest = 0.0f;
        // 0.6 s is 36 frames. The loop stops one short, so each offset is sampled while the shake
        // is still running.
        for (int frame = 1; frame < 36; ++frame) {
            world.Frames(1);
            const float offset = glm::length(world.CamTransform().LocalPosition() - rest);
            largest = std::max(largest, offset);
            // The shake may move each axis by up to 0.2, so the farthest corner is 0.2 * sqrt(3),
            // about 0.346, away.
            ASSERT_LE(offset, 0.2f * std::sqrt(3.0f) + 1e-4f) << "frame " << frame;
        }
        EXPECT_GT(largest, 0.05f) << "the camera visibly shook";
        // Brings the total to 37 frames, one past the end of the shake.
        world.Frames(2);
        EXPECT_NEAR(glm::length(world.CamTransform().LocalPosition() - rest), 0.0f, 1e-5f);
        EXPECT_FALSE(world.tweens.IsTweening(&world.CamTransform()));
    }
}

// Coins still in flight hang below the UI camera. Returning to the menu must remove these children
// but keep the camera object, which the registry still points to.
TEST(CameraRig, ReturnToTheMenuClearsWhatLivesBelowTheUICamera) {
    CameraWorld world;
    world.withGameController = true;
    world.Start();
    engine::SceneObject& uiCamera = world.cameraRig.uiCamera->Object();
    uiCamera.CreateChild("FlyingCoin");
    uiCamera.CreateChild("FlyingCoin");
    world.gameController->LoadMainMenuAfterGame(false);
    // The check waits for one frame, so it also holds when objects are removed at the end of a
    // frame and not during the call.
    world.Frames(1);
    EXPECT_TRUE(uiCamera.Children().empty());
    EXPECT_EQ(world.CountObjects("UICamera"), 1) << "the camera itself stays";
}
