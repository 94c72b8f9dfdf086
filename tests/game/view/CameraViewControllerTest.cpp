/*
 * These tests check how the view picks its framing, zooms it and turns the rig with the boat. A
 * remote index chooses a preset when the rig is built; after that, fixed framings can zoom by
 * scaling the preset's camera position, and third-person framings turn the root instead. Zooming
 * moves the main camera below the root, while turning rotates the root, so the two are measured on
 * different transforms. Tests that need exact numbers replace the shipped presets before Start,
 * because the list is used at creation.
 */
#include "game/view/CameraViewController.h"

#include "engine/math/SpaceMath.h"
#include "engine/tween/Ease.h"
#include "game/boat/Boat.h"
#include "game/campaign/LevelController.h"
#include "game/level/LevelLayout.h"
#include "game/path/BezierSpline.h"
#include "game/view/CameraRig.h"
#include "tests/game/view/CameraWorld.h"

#include <cmath>
#include <gtest/gtest.h>

using game::CameraPreset;
using viewtest::CameraWorld;

namespace {

// Leaves thirdPerson at its default, which must be false for the zoom tests: zooms do nothing in
// turning framings.
CameraPreset FixedPreset(glm::vec3 position) {
    CameraPreset preset;
    preset.name = "Fixed";
    preset.camPosition = position;
    preset.camRotation = {30.0f, 0.0f, 0.0f};
    preset.fov = 50.0f;
    return preset;
}

// The rate is per second and the look ahead is a distance along the river; a look ahead of 0 aims
// the rig at the boat's own heading.
CameraPreset TurningPreset(float rotationSpeed, float lookAhead) {
    CameraPreset preset = FixedPreset({0.0f, 6.0f, -8.0f});
    preset.name = "Turning";
    preset.thirdPerson = true;
    preset.rotationSpeed = rotationSpeed;
    preset.rotationLookAhead = lookAhead;
    return preset;
}

// The heading of a rotation about the vertical, in degrees.
float Yaw(const glm::quat& rotation) {
    // Only x and z are used, so pitch does not count. A forward vector along +z gives 0 and one
    // along +x gives 90.
    const glm::vec3 forward = rotation * engine::math::FORWARD;
    return std::atan2(forward.x, forward.z) * engine::math::RAD_TO_DEG;
}

} // namespace

TEST(CameraViewController, RemoteIndexPicksThePresetAppliedAtCreation) {
    const std::vector<CameraPreset> presets = viewtest::ShippedPresets();
    ASSERT_FALSE(presets.empty());
    for (int index = 0; index < static_cast<int>(presets.size()); ++index) {
        SCOPED_TRACE(presets[static_cast<std::size_t>(index)].name);
        const CameraPreset& preset = presets[static_cast<std::size_t>(index)];
        CameraWorld world(index);
        // Build without Start: the framing must already be in place once the rig exists, before a
        // first frame could show another one.
        world.Build();
        EXPECT_EQ(world.View().cameraIndex, index);
        viewtest::ExpectVectorNear(world.CamTransform().LocalPosition(), preset.camPosition);
        viewtest::ExpectVectorNear(world.CamTransform().LocalEulerAngles(), preset.camRotation);
        EXPECT_FLOAT_EQ(world.Cam().fieldOfView, preset.fov);
        EXPECT_EQ(world.View().thirdPerson, preset.thirdPerson);
        ASSERT_TRUE(world.View().CurrentPreset().has_value());
        EXPECT_EQ(*world.View().CurrentPreset(), preset);
    }
}

TEST(CameraViewController, IndexOutsideTheListKeepsTheBuiltRigAndZoomsDoNothing) {
    const int count = static_cast<int>(viewtest::ShippedPresets().size());
    const game::CameraPreset builtIn = game::CameraRig::BuiltInFraming();
    // One below the list, the first index past its end, and one well beyond it. All three must
    // fall back without a current preset, which is also why the zooms have nothing to scale.
    for (const int index : {-1, count, count + 5}) {
        SCOPED_TRACE(index);
        CameraWorld world(index);
        world.Start();
        EXPECT_FALSE(world.View().CurrentPreset().has_value());
        viewtest::ExpectVectorNear(world.CamTransform().LocalPosition(), builtIn.camPosition);
        EXPECT_FLOAT_EQ(world.Cam().fieldOfView, builtIn.fov);

        world.View().SetZoomedInView(false);
        world.View().SetZoomedInView(true);
        world.View().SetZoomedOutView(true);
        // Longer than the 30 frames of an animated zoom, so a zoom started by mistake would have
        // moved the camera by now.
        world.Frames(40);
        viewtest::ExpectVectorNear(world.CamTransform().LocalPosition(), builtIn.camPosition);
    }
}

// The jump without animation happens inside the call. The numbers are exact in binary, so plain
// equality is enough.
TEST(CameraViewController, ZoomedInViewScalesThePresetPositionByTheMultiplier) {
    CameraWorld world;
    world.cameraPresets = {FixedPreset({0.0f, 10.0f, -20.0f})};
    world.Start();
    world.View().SetZoomedInView(false);
    EXPECT_EQ(world.CamTransform().LocalPosition(), glm::vec3(0.0f, 5.0f, -10.0f))
        << "at once, no frame needed";
    // The second zoom scales the preset's position, not the current one: 10 * 0.25 = 2.5. Scaling
    // the camera's present height of 5 would give 1.25, and repeated zooms would creep towards the
    // boat.
    world.View().zoomInMultiplier = 0.25f;
    world.View().SetZoomedInView(false);
    EXPECT_EQ(world.CamTransform().LocalPosition(), glm::vec3(0.0f, 2.5f, -5.0f));
    world.View().SetZoomedOutView(false);
    EXPECT_EQ(world.CamTransform().LocalPosition(), glm::vec3(0.0f, 10.0f, -20.0f));
}

TEST(CameraViewController, AnimatedZoomGlidesForHalfASecondOnAnInOutSine) {
    const glm::vec3 out(0.0f, 10.0f, -20.0f);
    // The factor matches the default multiplier of 0.5, so the zoom in has to end exactly here.
    const glm::vec3 in = out * 0.5f;
    struct Case {
        const char* what;
        bool zoomIn;
        glm::vec3 from, to;
    };
    const Case cases[] = {{"zoom out", false, in, out}, {"zoom in", true, out, in}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CameraWorld world;
        world.cameraPresets = {FixedPreset(out)};
        world.Start();
        // Puts the camera straight at the start point without a zoom. The glide has to begin
        // wherever the camera is.
        world.CamTransform().SetLocalPosition(c.from);
        if (c.zoomIn)
            world.View().SetZoomedInView(true);
        else
            world.View().SetZoomedOutView(true);
        // 60 frames a second: 30 frames are the half second.
        for (int frame = 1; frame <= 30; ++frame) {
            world.Frames(1);
            const float t = static_cast<float>(frame) / 30.0f;
            const float w = engine::EvaluateEase(engine::Ease::InOutSine, t);
            // Checks the engine's ease against the formula first, so a wrong curve is told apart
            // from a wrong camera path. At frame 10 t is 1/3 and w is 0.25; at frame 15 both are
            // 0.5.
            ASSERT_NEAR(w, 0.5f - 0.5f * std::cos(engine::math::PI * t), 1e-5f);
            const glm::vec3 expected = c.from + (c.to - c.from) * w;
            ASSERT_NEAR(glm::length(world.CamTransform().LocalPosition() - expected), 0.0f, 1e-3f)
                << "frame " << frame;
        }
        // Frames after the end must leave the camera on the target, with no overshoot or late
        // step.
        world.Frames(5);
        EXPECT_NEAR(glm::length(world.CamTransform().LocalPosition() - c.to), 0.0f, 1e-5f);
    }
}

TEST(CameraViewController, NewZoomStopsTheRunningOneWhereItIs) {
    const glm::vec3 out(0.0f, 10.0f, -20.0f);
    CameraWorld world;
    world.cameraPresets = {FixedPreset(out)};
    world.Start();
    world.View().SetZoomedInView(false);
    world.View().SetZoomedOutView(true);
    // A third of the way through the zoom out, so there is a running tween for the next call to
    // stop.
    world.Frames(10);
    world.View().SetZoomedInView(false);
    EXPECT_EQ(world.CamTransform().LocalPosition(), out * 0.5f);
    // The stopped zoom had 20 frames left; 30 would let it finish if it were still alive.
    world.Frames(30);
    EXPECT_EQ(world.CamTransform().LocalPosition(), out * 0.5f) << "the stopped zoom did not finish later";
}

// The position is compared with the one before the calls, after both the immediate and the
// animated form have had time to act.
TEST(CameraViewController, ZoomsDoNothingInThirdPersonFramings) {
    CameraWorld world;
    world.cameraPresets = {TurningPreset(5.0f, 0.0f)};
    world.Start();
    const glm::vec3 before = world.CamTransform().LocalPosition();
    world.View().SetZoomedInView(false);
    world.View().SetZoomedInView(true);
    world.Frames(40);
    EXPECT_EQ(world.CamTransform().LocalPosition(), before);
}

// Drives the whole winding river and compares the rig's heading with the boat's in each frame. The
// rig may lag in the bends but must stay upright and catch up once the boat stops.
TEST(CameraViewController, ThirdPersonRootTurnsWithTheBoatAboutTheVerticalOnly) {
    CameraWorld world;
    world.cameraPresets = {TurningPreset(6.0f, 0.0f)};
    world.Start();
    world.DriveLikeTheGame();
    world.boat->rollAmount = 1.0f; // the boat banks into the bends and lifts its bow; the rig must not
    world.boat->accelerating = true;
    float largestLag = 0.0f;
    float largestTurn = 0.0f;
    // Stops just short of the finish, because crossing it would hand the rig over to the finish
    // sequence.
    while (world.boat->progressOnPath < world.FinishFraction() - 0.01f) {
        world.Frames(1);
        const glm::quat root = world.Root().Rotation();
        // The root's up axis stays on the world's up axis only if its rotation is purely about the
        // vertical; roll or pitch would bring the dot product below 1.
        ASSERT_NEAR(glm::dot(root * engine::math::UP, engine::math::UP), 1.0f, 1e-4f) << "no roll or pitch";
        // DeltaAngle takes the short way round, so headings of 179 and -179 count as 2 degrees
        // apart and not 358.
        const float lag =
            std::abs(engine::math::DeltaAngle(Yaw(root), Yaw(world.boat->GetTransform().Rotation())));
        largestLag = std::max(largestLag, lag);
        largestTurn = std::max(largestTurn, std::abs(Yaw(root)));
    }
    EXPECT_GT(largestTurn, 40.0f) << "the winding river turns the rig";
    EXPECT_LT(largestLag, 15.0f) << "the rig keeps up with the boat's heading";
    // Once the heading stops changing the rig settles on it.
    world.boat->accelerating = false;
    // Braking from 10 at 60 a second takes about 10 frames. The other 110 each close 6 / 60 = 0.1
    // of the remaining angle, which leaves next to nothing of any lag.
    world.Frames(120);
    EXPECT_NEAR(
        engine::math::DeltaAngle(Yaw(world.Root().Rotation()), Yaw(world.boat->GetTransform().Rotation())),
        0.0f, 0.1f);
}

TEST(CameraViewController, TurningClosesTheSameShareOfTheAngleEveryFrame) {
    CameraWorld world;
    world.cameraPresets = {TurningPreset(3.0f, 0.0f)};
    world.Start();
    const float heading = Yaw(world.boat->GetTransform().Rotation());
    // Turns the root away by hand while the boat stands still, so the angle to close is known and
    // its target does not move.
    world.Root().SetRotation(engine::math::Euler(0.0f, heading + 90.0f, 0.0f));
    float expected = 90.0f;
    for (int frame = 1; frame <= 5; ++frame) {
        world.Frames(1);
        // At a rate of 3 and 60 frames a second each frame closes 0.05 of what is left: 90, 85.5,
        // 81.225 and so on. The turn slows as it nears the heading.
        expected *= 1.0f - 3.0f / 60.0f;
        EXPECT_NEAR(std::abs(engine::math::DeltaAngle(heading, Yaw(world.Root().Rotation()))), expected,
                    0.05f)
            << "frame " << frame;
    }
}

TEST(CameraViewController, LookAheadAimsAtThePathAheadFromJustAboveAHundredthOfAUnit) {
    struct Case {
        float lookAhead;
        bool usesPath;
    };
    // The limit is strict: 0.01 still uses the boat's heading and 0.02 already uses the path.
    const Case cases[] = {{0.0f, false}, {0.01f, false}, {0.02f, true}, {6.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lookAhead);
        CameraWorld world;
        // A rate this high turns the rig all the way in one frame, so the frame shows the target itself.
        world.cameraPresets = {TurningPreset(1000.0f, c.lookAhead)};
        world.Start();
        game::BezierSpline& river = *world.boat->path;
        // Just before the first bend: the river ahead already turns right.
        world.boat->progressOnPath = 13.0f / river.GetAccurateDistance();
        // Writing the progress does not move the boat by itself. Its position and rotation have to
        // be brought up to date before the frame, or the rig would read the old heading.
        world.boat->UpdatePositionAndDirection();
        world.boat->UpdatePhysics();
        world.Frames(1);
        // The look ahead is a length, while the path takes fractions, hence the division. The
        // direction at that point is the target expected of the rig.
        const float u = world.boat->progressOnPath + c.lookAhead / river.GetAccurateDistance();
        const glm::vec3 ahead = river.GetAccurateDirection(u);
        const float pathYaw = std::atan2(ahead.x, ahead.z) * engine::math::RAD_TO_DEG;
        const float boatYaw = Yaw(world.boat->GetTransform().Rotation());
        const float expected = c.usesPath ? pathYaw : boatYaw;
        EXPECT_NEAR(engine::math::DeltaAngle(expected, Yaw(world.Root().Rotation())), 0.0f, 0.05f);
        // With a look ahead of 0.02 the two headings are almost the same, so only the 6-unit row
        // can prove which one was used.
        if (c.lookAhead > 1.0f) {
            EXPECT_GT(pathYaw - boatYaw, 5.0f) << "the case tells the two apart";
        }
    }
}
