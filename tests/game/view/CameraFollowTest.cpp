/*
 * Checks how the follow component moves and turns its rig towards a target. Most tests use a bare
 * rig and target, so positions can be worked out by hand: each frame the rig closes part of the
 * gap to a goal built from its start position, the target, the distance and the strength per axis.
 * Recalculate and Reposition are called directly, outside the frame update. The last test puts the
 * rig in the real game and checks it against a driving boat.
 */
#include "game/view/CameraFollow.h"

#include "engine/core/SceneObject.h"
#include "engine/math/SpaceMath.h"
#include "tests/game/view/CameraWorld.h"
#include "tests/support/SceneFixture.h"

#include <cmath>
#include <gtest/gtest.h>

using game::CameraFollow;

namespace {

// A rig and a target on their own, with no game around them.
struct FollowWorld : testsupport::SceneFixture {
    engine::SceneObject& target = Scene().CreateObject("Target");
    engine::SceneObject& rig = Scene().CreateObject("Rig");
    // Members are initialised in the order of declaration, so the rig must stay above the
    // component that is added to it.
    CameraFollow& follow = rig.AddComponent<CameraFollow>();

    FollowWorld() {
        follow.Target = &target;
        // Aiming is off by default here so that the position tests do not turn the rig; the
        // look-at test switches it on.
        follow.lookAt = false;
    }
};

} // namespace

TEST(CameraFollow, StrengthsShareTheWayFromTheStartPosition) {
    struct Case {
        const char* what;
        bool followX, followY, followZ;
        glm::vec3 strength;
        glm::vec3 distance;
        glm::vec3 expected;
    };
    // Start (0, 2, -4); target (10, 6, 20).
    const Case cases[] = {
        {"full follow is target plus distance", true, true, true, {1, 1, 1}, {0, 3, -5}, {10, 9, 15}},
        {"half way on x from the start", true, true, true, {0.5f, 1, 1}, {0, 0, 0}, {5, 6, 20}},
        {"strength 0 stays at the start", true, true, true, {0, 0, 1}, {0, 0, 0}, {0, 2, 20}},
        {"an axis not followed keeps its value", true, false, true, {1, 1, 1}, {0, 0, 0}, {10, 2, 20}},
        {"nothing followed", false, false, false, {1, 1, 1}, {0, 0, 0}, {0, 2, -4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FollowWorld world;
        // Set before the first frame, because the start position is taken from where the rig
        // stands then.
        world.rig.transform.SetLocalPosition({0, 2, -4});
        world.target.transform.SetLocalPosition({10, 6, 20});
        world.follow._FollowX = c.followX;
        world.follow._FollowY = c.followY;
        world.follow._FollowZ = c.followZ;
        world.follow._FollowXStrength = c.strength.x;
        world.follow._FollowYStrength = c.strength.y;
        world.follow._FollowZStrength = c.strength.z;
        world.follow.distance = c.distance;
        // Three frames show that the strength counts from the fixed start. Half way from 0 to 10
        // stays at 5; measured from the current position it would creep on to 7.5 and 8.75.
        world.Frames(3);
        const glm::vec3 at = world.rig.transform.Position();
        EXPECT_NEAR(at.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(at.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(at.z, c.expected.z, 1e-4f);
        EXPECT_EQ(world.follow._StartPosition, glm::vec3(0, 2, -4));
    }
}

TEST(CameraFollow, DefaultSpeedArrivesInOneFrameAndSlowerSpeedsCatchUpExponentially) {
    FollowWorld world;
    world.target.transform.SetLocalPosition({0, 0, 12});
    world.Frames(1);
    // 100 / 60 is more than a whole step, yet the rig stops at 12 instead of overshooting to 20.
    EXPECT_NEAR(world.rig.transform.Position().z, 12.0f, 1e-5f) << "speed 100 at 60 frames a second";

    world.follow._FollowSpeed = 6.0f;
    world.target.transform.SetLocalPosition({0, 0, 24});
    float gap = 12.0f;
    for (int frame = 0; frame < 5; ++frame) {
        world.Frames(1);
        // Each frame closes 6 / 60, a tenth of what is left: the gap goes from 12 to 10.8 and
        // 9.72, which puts the rig at 13.2 and then 14.28.
        gap *= 1.0f - 6.0f / 60.0f;
        EXPECT_NEAR(24.0f - world.rig.transform.Position().z, gap, 1e-3f) << "frame " << frame;
    }
}

TEST(CameraFollow, LookAtAnglesAreSignedThenScaledByTheStrength) {
    // A target 10 degrees to the left of straight ahead reads 350 degrees; half of -10 is -5.
    FollowWorld world;
    // With no axis followed the rig stays at the origin, so the angle to the target is known
    // exactly.
    world.follow._FollowX = world.follow._FollowY = world.follow._FollowZ = false;
    world.follow.lookAt = true;
    world.follow._LookAtStrength = 0.5f;
    const float left = -10.0f * engine::math::DEG_TO_RAD;
    world.target.transform.SetLocalPosition({10.0f * std::sin(left), 0.0f, 10.0f * std::cos(left)});
    world.Frames(1);
    const glm::vec3 angles = world.rig.transform.EulerAngles();
    // DeltaAngle from zero brings the reading into the signed range, so 355 compares as -5.
    // Halving the unsigned 350 would have turned the rig to 175 instead.
    EXPECT_NEAR(engine::math::DeltaAngle(0.0f, angles.y), -5.0f, 1e-3f);
    EXPECT_NEAR(engine::math::DeltaAngle(0.0f, angles.x), 0.0f, 1e-3f);

    // On top of the target there is nothing to aim at: the rig keeps its rotation instead of winding down.
    world.follow._FollowX = world.follow._FollowY = world.follow._FollowZ = true;
    // This frame carries the rig onto the target; the rotation is recorded only afterwards, as the
    // one to be kept.
    world.Frames(1);
    const glm::quat before = world.rig.transform.Rotation();
    world.Frames(10);
    EXPECT_NEAR(engine::math::Angle(before, world.rig.transform.Rotation()), 0.0f, 1e-3f);
}

TEST(CameraFollow, NothingMovesWithoutALiveTargetOrWhileSwitchedOff) {
    FollowWorld world;
    world.target.transform.SetLocalPosition({3, 0, 3});
    world.follow.SetEnabled(false);
    world.Frames(2);
    EXPECT_EQ(world.rig.transform.Position(), glm::vec3(0.0f));

    world.follow.SetEnabled(true);
    // Target is left as it was, so the component itself has to notice that the object is gone. The
    // rig has not moved yet, and any following would show as a step away from the origin.
    world.target.Destroy();
    world.Frames(3);
    EXPECT_EQ(world.rig.transform.Position(), glm::vec3(0.0f)) << "the destroyed target is not followed";

    world.follow.Target = nullptr;
    world.follow.Reposition();
    EXPECT_EQ(world.rig.transform.Position(), glm::vec3(0.0f));
}

TEST(CameraFollow, RecalculateAndRepositionKeepTheCurrentOffset) {
    FollowWorld world;
    world.rig.transform.SetLocalPosition({1, 5, -6});
    world.target.transform.SetLocalPosition({2, 0, 1});
    // The distance is rig minus target: (1, 5, -6) - (2, 0, 1) = (-1, 5, -7).
    world.follow.Recalculate();
    EXPECT_EQ(world.follow.distance, glm::vec3(-1, 5, -7));
    world.Frames(1);
    world.target.transform.SetLocalPosition({4, 0, 9});
    // No frame runs after the target moves, so Reposition alone must place the rig at (4, 0, 9) +
    // (-1, 5, -7) = (3, 5, 2).
    world.follow.Reposition();
    EXPECT_NEAR(glm::length(world.rig.transform.Position() - glm::vec3(3, 5, 2)), 0.0f, 1e-4f);
}

TEST(CameraFollow, RigStaysOnTheBoatAndTheBoatStaysPutOnScreenWhileItDrives) {
    viewtest::CameraWorld world(0);
    world.Start();
    world.DriveLikeTheGame();
    // Taken before the boat accelerates, as the reference for every later frame.
    const glm::vec3 rest = world.OnScreen(world.BoatPosition());
    world.boat->accelerating = true;
    int frames = 0;
    // The cap of 3600 frames, a minute of game time, ends the loop if the boat gets stuck; the
    // last check then fails because the count has reached the cap.
    while (world.boat->progressOnPath < world.FinishFraction() - 0.01f && frames < 60 * 60) {
        world.Frames(1);
        ++frames;
        const glm::vec3 boat = world.BoatPosition();
        ASSERT_NEAR(glm::length(world.Root().Position() - boat), 0.0f, 1e-4f) << "frame " << frames;
        const glm::vec3 shown = world.OnScreen(boat);
        ASSERT_NEAR(shown.x, rest.x, 1e-3f) << "frame " << frames;
        ASSERT_NEAR(shown.y, rest.y, 1e-3f) << "frame " << frames;
    }
    EXPECT_GT(frames, 60) << "the boat drove the whole river";
    EXPECT_LT(frames, 60 * 60);
}
