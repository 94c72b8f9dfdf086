// The prop motions (BuoyAnimator, Billboard, ConstantHover, ConstantRotation, UpdateRotation) over frames of
// a real engine loop, and UpdateParticleColors.
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/SpaceMath.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/view/Billboard.h"
#include "game/view/BuoyAnimator.h"
#include "game/view/ConstantHover.h"
#include "game/view/ConstantRotation.h"
#include "game/view/UpdateParticleColors.h"
#include "game/view/UpdateRotation.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

using testsupport::SceneFixture;

namespace {

// The dot product of two unit quaternions is the cosine of half the turn between them, hence the
// factor 2. abs makes q and -q, which are the same turn, give an angle of 0, and min keeps a
// rounded value just above 1 from turning acos into NaN. The result is in degrees, from 0 to 180.
float AngleBetween(glm::quat a, glm::quat b) {
    return glm::degrees(2.0f *
                        std::acos(std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))))));
}

TEST(PropMotion, ConstantRotationTurnsBySpeedTimesTime) {
    const struct {
        glm::vec3 speed;
        int frames;
    } cases[] = {{{0, 90, 0}, 60}, {{0, 0, 45}, 120}, {{30, 0, 0}, 30}};
    for (const auto& c : cases) {
        SceneFixture world;
        engine::SceneObject& prop = world.Scene().CreateObject("Prop");
        // The start turn about y makes the order of the two turns matter in the x and z cases: a
        // spin about the parent's axes would end elsewhere than one about the prop's own.
        prop.transform.SetLocalEulerAngles({0, 30, 0});
        const glm::quat start = prop.transform.LocalRotation();
        prop.AddComponent<game::ConstantRotation>().rotation = c.speed;
        world.Frames(c.frames);
        const float seconds = world.Seconds();
        // About its own axes: the start turn, then the spin.
        const glm::quat expected = start * engine::math::Euler(c.speed * seconds);
        EXPECT_LT(AngleBetween(prop.transform.LocalRotation(), expected), 0.5f);
        // The slowest case turns 30 degrees a second for half a second, so 15 degrees, and still
        // clears this bound. A prop that stands still does not.
        EXPECT_GT(AngleBetween(prop.transform.LocalRotation(), start), 10.0f);
    }
}

TEST(PropMotion, ConstantHoverFollowsASineAboutItsStart) {
    SceneFixture world;
    engine::SceneObject& prop = world.Scene().CreateObject("Balloon");
    prop.transform.SetPosition({2, 3, 4});
    auto& hover = prop.AddComponent<game::ConstantHover>();
    hover.amplitude = 2.0f;
    hover.magnitude = 0.5f;
    hover.offset = 0.3f;
    float low = 1e9f;
    float high = -1e9f;
    for (int frame = 0; frame < 240; ++frame) {
        world.Frames(1);
        const glm::vec3 at = prop.transform.Position();
        // amplitude acts as the angular speed, offset as the phase in radians and magnitude as the
        // height, so y stays between 2.5 and 3.5 around the start height of 3.
        EXPECT_NEAR(at.y, 3.0f + std::sin(world.Seconds() * 2.0f + 0.3f) * 0.5f, 1e-4f);
        EXPECT_FLOAT_EQ(at.x, 2.0f);
        low = std::min(low, at.y);
        high = std::max(high, at.y);
    }
    // 240 frames are 4 s, and 4 * 2 = 8 radians is more than one full period of about 6.28, so
    // both the top and the bottom are passed: 2 * 0.5 = 1.0.
    EXPECT_NEAR(high - low, 1.0f, 0.02f) << "a full swing in four seconds at two radians a second";
}

TEST(PropMotion, UpdateRotationHoldsTheWorldTurnWhileTheParentSpins) {
    SceneFixture world;
    engine::SceneObject& hut = world.Scene().CreateObject("Hut");
    hut.AddComponent<game::ConstantRotation>().rotation = {0, 120, 0};
    engine::SceneObject& flag = hut.CreateChild("Flag");
    // Here rotation is the world turn to hold, not a speed as it is in ConstantRotation.
    flag.AddComponent<game::UpdateRotation>().rotation = {0, 90, 0};
    // The hut turns 30 degrees further between two checks, so the flag is compared at six
    // different parent turns.
    for (int frame = 0; frame < 90; frame += 15) {
        world.Frames(15);
        EXPECT_LT(AngleBetween(flag.transform.Rotation(), engine::math::Euler(0, 90, 0)), 0.1f);
    }
    // Without this check the loop above would also pass with a hut that never turned. After 1.5 s
    // it stands near 180 degrees.
    EXPECT_GT(AngleBetween(hut.transform.Rotation(), glm::quat(1, 0, 0, 0)), 30.0f);
}

TEST(PropMotion, BillboardKeepsFacingTheCameraAsItMoves) {
    SceneFixture world;
    engine::SceneObject& cameraObject = world.Scene().CreateObject("Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    engine::SceneObject& head = world.Scene().CreateObject("Head");
    head.transform.SetPosition({0, 1, 0});
    head.AddComponent<game::Billboard>().cam = &camera;
    for (const glm::vec3 at : {glm::vec3(0, 5, -10), glm::vec3(8, 3, 0), glm::vec3(-3, 6, 7)}) {
        cameraObject.transform.SetPosition(at);
        // One frame has to be enough for the head to follow the camera's new place.
        world.Frames(1);
        const glm::vec3 forward = head.transform.Rotation() * glm::vec3(0, 0, 1);
        // The head's +z axis points at the camera. A dot product of 0.999 allows an error of about
        // 2.5 degrees.
        EXPECT_GT(glm::dot(forward, glm::normalize(at - glm::vec3(0, 1, 0))), 0.999f);
        const glm::vec3 right = head.transform.Rotation() * glm::vec3(1, 0, 0);
        EXPECT_NEAR(right.y, 0.0f, 1e-4f) << "the world's up is kept";
    }
}

TEST(PropMotion, BuoyAnimatorBobsAndTiltsWithItsCurveOutOfStepWithItsNeighbour) {
    SceneFixture world;
    engine::SceneObject& a = world.Scene().CreateObject("DuckA");
    a.transform.SetLocalPosition({1, 0, 2});
    engine::SceneObject& b = world.Scene().CreateObject("DuckB");
    b.transform.SetLocalPosition({7, 0, -3});
    auto& duckA = a.AddComponent<game::BuoyAnimator>();
    auto& duckB = b.AddComponent<game::BuoyAnimator>();
    // Both ducks get the same settings, so a difference in height can come only from their phase.
    for (game::BuoyAnimator* duck : {&duckA, &duckB}) {
        duck->magnitude = 0.05f;
        duck->rotationAmount = 8.0f;
    }
    float low = 1e9f;
    float high = -1e9f;
    float apart = 0.0f;
    for (int frame = 0; frame < 180; ++frame) {
        world.Frames(1);
        const float y = a.transform.LocalPosition().y;
        low = std::min(low, y);
        high = std::max(high, y);
        apart = std::max(apart, std::abs(y - b.transform.LocalPosition().y));
        EXPECT_FLOAT_EQ(a.transform.LocalPosition().x, 1.0f);
        // The curve itself stays within -1 to 1, so magnitude bounds the bob. The small extra
        // allows for rounding.
        EXPECT_LE(std::abs(y), 0.05f + 1e-5f);
    }
    EXPECT_NEAR(duckA.rotationOffset, duckA.offset + 0.75f, 1e-6f);
    EXPECT_GE(duckA.offset, 0.0f);
    EXPECT_LT(duckA.offset, 1.0f);
    EXPECT_GT(high - low, 0.08f) << "three seconds cover whole swells";
    EXPECT_GT(apart, 0.01f) << "two props do not bob in step";
    // The tilt follows the curve a little later.
    const float t = world.engine.GetClock().Time();
    // The expected tilt is brought into the range 0 to 360 before comparing: a sample of -0.5
    // gives -4 degrees, which becomes 356.
    EXPECT_NEAR(engine::math::EulerAngles(a.transform.LocalRotation()).x,
                std::fmod(duckA.Sample(t * duckA.amplitude + duckA.rotationOffset) * 8.0f + 360.0f, 360.0f),
                0.6f);
}

TEST(PropMotion, UpdateParticleColorsTakesTheSkinColourAtItsIndex) {
    const std::vector<glm::vec4> colors = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    const struct {
        int index;
        bool withParticles;
        bool applied;
    } cases[] = {{0, true, true}, {1, true, true}, {2, true, false}, {-1, true, false}, {0, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        SceneFixture world;
        engine::SceneObject& object = world.Scene().CreateObject("Splash");
        engine::ParticleSystem* particles =
            c.withParticles ? &object.AddComponent<engine::ParticleSystem>() : nullptr;
        auto& update = object.AddComponent<game::UpdateParticleColors>();
        update.index = c.index;
        EXPECT_EQ(update.ApplyColors(colors), c.applied);
        if (particles) {
            // A refused index leaves the start colour white. The cast is evaluated only for an
            // applied case, so -1 never becomes a huge index.
            EXPECT_EQ(particles->startColor.min,
                      c.applied ? colors[static_cast<std::size_t>(c.index)] : glm::vec4(1.0f));
        }
    }
}

} // namespace
