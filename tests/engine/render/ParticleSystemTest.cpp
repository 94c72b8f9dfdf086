/*
 * Runs particle emitters through virtual time and checks how many particles live, where they are
 * and how they look. The fixture's Add makes a quiet emitter, so a test switches on only what it
 * measures. Time passes in two ways: frames advance the whole world by a sixtieth of a second,
 * while Simulate steps a single system by a given time. Tests that loop over cases share one
 * world, so they destroy the emitter and run a frame before the next case begins.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Engine.h"
#include "engine/math/SpaceMath.h"
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

using engine::ParticleSystem;
using Space = ParticleSystem::SimulationSpace;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    // A system that lives long and does not move its particles unless a test says so.
    ParticleSystem& Add(const char* name = "Effect") {
        engine::SceneObject& o = world.ActiveScene().CreateObject(name);
        ParticleSystem& p = o.AddComponent<ParticleSystem>();
        // A hundred seconds outlasts every run in these tests, so unless a test shortens it, the
        // particle count equals the number emitted.
        p.startLifetime = 100.0f;
        p.startSpeed = 0.0f;
        p.rateOverTime = 0.0f;
        return p;
    }
    // Seconds of virtual frames.
    void Run(float seconds) { world.RunFrames(static_cast<int>(std::lround(seconds * 60.0f))); }

    engine::Engine world{true};
};

} // namespace

TEST_F(ParticleSystemTest, EmissionCountsFollowRatesBurstsAndCycles) {
    struct Case {
        const char* name;
        float rate;
        std::vector<ParticleSystem::Burst> bursts;
        float duration;
        bool looping;
        float seconds;
        int expected;
    };
    // Expected counts follow from the settings. With a cycle of 1 s, 1.9 s covers two cycle starts
    // and both half-way bursts: 5 + 3 + 5 + 3 = 16. The one-shot row emits 10 * 1 + 2 = 12 and
    // nothing in the remaining two seconds. At 1.5 per second a frame earns only 0.025 of a
    // particle, so the remainder must be carried over to reach 3.
    const Case cases[] = {
        {"rate over one second", 10.0f, {}, 5.0f, true, 1.0f, 10},
        {"rate over two and a half seconds", 4.0f, {}, 5.0f, true, 2.5f, 10},
        {"a burst at the start fires on the first frame", 0.0f, {{0.0f, 7}}, 5.0f, true, 1.0f / 60.0f, 7},
        {"bursts repeat every cycle", 0.0f, {{0.0f, 5}, {0.5f, 3}}, 1.0f, true, 1.9f, 16},
        {"a burst past the cycle never fires", 0.0f, {{2.0f, 5}}, 1.0f, true, 3.0f, 0},
        {"a one-shot cycle stops emitting", 10.0f, {{0.0f, 2}}, 1.0f, false, 3.0f, 12},
        {"a rate carries fractions between frames", 1.5f, {}, 10.0f, true, 2.0f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem& p = Add();
        // The settings are changed after the component was added but before the first frame, and
        // they must still apply in full, including a burst at time 0.
        p.rateOverTime = c.rate;
        p.bursts = c.bursts;
        p.duration = c.duration;
        p.looping = c.looping;
        Run(c.seconds);
        EXPECT_EQ(p.ParticleCount(), c.expected);
        p.Object().Destroy();
        world.Frame();
    }
}

TEST_F(ParticleSystemTest, RateOverDistanceFollowsTheEmitter) {
    ParticleSystem& p = Add();
    p.rateOverDistance = 2.0f;
    // World space keeps particles where they were emitted. In local space they would travel with
    // the emitter and show no spread.
    p.simulationSpace = Space::World;
    p.shape.shape = ParticleSystem::Shape::Point;
    // Gives the emitter a frame at its starting point before it moves. The loop then covers 50 *
    // 0.1 = 5 units, which at 2 per unit makes 10 particles.
    world.Frame();
    for (int i = 0; i < 50; ++i) {
        glm::vec3 position = p.GetTransform().LocalPosition();
        position.x += 0.1f;
        p.GetTransform().SetLocalPosition(position);
        world.Frame();
    }
    EXPECT_EQ(p.ParticleCount(), 10);
    // Spread along the way, not heaped where the emitter stood at the end of each frame.
    float lowest = 100.0f, highest = -100.0f;
    for (const ParticleSystem::Particle& q : p.Particles()) {
        lowest = std::min(lowest, q.position.x);
        highest = std::max(highest, q.position.x);
    }
    // One particle per 0.5 units puts the first within about 0.5 of the start and the last within
    // about 0.5 of the end at x = 5, so both limits leave 0.1 of slack.
    EXPECT_LT(lowest, 0.6f);
    EXPECT_GT(highest, 4.4f);
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem& p = Add();
    p.looping = false;
    p.duration = 0.1f;
    p.startLifetime = {1.0f, 2.0f};
    p.bursts = {{0.0f, 50}};
    // Run rounds to whole frames: 59 frames are 0.983 s, just short of the shortest lifetime.
    // Another 30 reach 1.483 s, inside the range of lifetimes, and 33 more reach 2.033 s, past the
    // longest.
    Run(0.98f);
    EXPECT_EQ(p.ParticleCount(), 50);
    Run(0.5f);
    EXPECT_GT(p.ParticleCount(), 0);
    EXPECT_LT(p.ParticleCount(), 50);
    EXPECT_TRUE(p.IsAlive());
    Run(0.55f);
    EXPECT_EQ(p.ParticleCount(), 0);
    EXPECT_FALSE(p.IsAlive()) << "a one-shot effect with nothing left is over";
}

TEST_F(ParticleSystemTest, SizeAndColourFollowTheirCurvesOverLife) {
    ParticleSystem& p = Add();
    p.playOnActivate = false;
    p.Stop();
    p.startLifetime = 2.0f;
    p.startSize = 2.0f;
    p.startColor = glm::vec4(1.0f, 1.0f, 1.0f, 1.0f);
    // The line falls from 1 at birth to 0 at death and multiplies the start size, so a quarter
    // into life the size is 2 * 0.75 = 1.5. The gradient blends the same way, alpha included.
    p.sizeOverLife = engine::FloatCurve::Line(0.0f, 1.0f, 1.0f, 0.0f);
    p.colorOverLife = engine::ColorGradient::Between({1, 0, 0, 1}, {0, 0, 1, 0});
    p.Emit(1);
    struct Sample {
        float life; // fraction of the lifetime
        float size;
        glm::vec4 color;
    };
    const Sample samples[] = {
        {0.25f, 1.5f, {0.75f, 0.0f, 0.25f, 0.75f}},
        {0.5f, 1.0f, {0.5f, 0.0f, 0.5f, 0.5f}},
        {0.9f, 0.2f, {0.1f, 0.0f, 0.9f, 0.1f}},
    };
    float at = 0.0f;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.life);
        // Simulate takes a step, not an absolute time, so only the difference from the previous
        // sample is passed: 0.5, 0.5 and then 0.8 s. The total of 1.8 s stays below the 2 s
        // lifetime, which keeps the particle alive.
        p.Simulate(s.life * 2.0f - at);
        at = s.life * 2.0f;
        ASSERT_EQ(p.ParticleCount(), 1);
        const ParticleSystem::Particle& q = p.Particles()[0];
        EXPECT_NEAR(q.size, s.size, 1e-4f);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(q.color[i], s.color[i], 1e-4f);
    }
}

TEST_F(ParticleSystemTest, LocalParticlesMoveWithTheEmitterAndWorldParticlesStay) {
    for (Space space : {Space::Local, Space::World}) {
        SCOPED_TRACE(space == Space::Local ? "local" : "world");
        ParticleSystem& p = Add();
        p.simulationSpace = space;
        p.shape.shape = ParticleSystem::Shape::Point;
        p.bursts = {{0.0f, 1}};
        world.Frame();
        ASSERT_EQ(p.ParticleCount(), 1);
        // The particle was born at the emitter's origin with no speed, so the turn cannot shift it
        // and only the move by 10 tells the two spaces apart.
        p.GetTransform().SetLocalPosition({10.0f, 0.0f, 0.0f});
        p.GetTransform().SetLocalRotation(engine::math::Euler(0, 90, 0));
        world.Frame();
        std::vector<engine::MeshVertex> quad;
        ASSERT_EQ(p.BuildQuads({1, 0, 0}, {0, 1, 0}, quad), 1);
        // Corners 0 and 3 have to be diagonally opposite for their midpoint to be the centre of
        // the quad.
        const glm::vec3 centre = (quad[0].position + quad[3].position) * 0.5f;
        const glm::vec3 expected = space == Space::Local ? glm::vec3(10, 0, 0) : glm::vec3(0.0f);
        EXPECT_NEAR(glm::distance(centre, expected), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(p.BoundsCenter(), expected), 0.0f, 1e-4f);
        p.Object().Destroy();
        world.Frame();
    }
}

TEST_F(ParticleSystemTest, ParticlesLeaveTheShapeAlongItsDirectionsAndFall) {
    struct Case {
        const char* name;
        ParticleSystem::Shape shape;
    };
    for (const Case& c :
         {Case{"cone", ParticleSystem::Shape::Cone}, Case{"sphere", ParticleSystem::Shape::Sphere},
          Case{"box", ParticleSystem::Shape::Box}, Case{"point", ParticleSystem::Shape::Point}}) {
        SCOPED_TRACE(c.name);
        ParticleSystem& p = Add();
        p.Stop();
        p.shape.shape = c.shape;
        p.shape.radius = 2.0f;
        p.shape.angle = 30.0f;
        p.shape.boxSize = {1.0f, 2.0f, 3.0f};
        p.startSpeed = 1.0f;
        p.Emit(200);
        for (const ParticleSystem::Particle& q : p.Particles()) {
            // The start speed is 1 and no time has passed since Emit, so velocity is the unit
            // direction and position is still the spawn point.
            const glm::vec3 direction = q.velocity;
            EXPECT_NEAR(glm::length(direction), 1.0f, 1e-4f);
            switch (c.shape) {
            case ParticleSystem::Shape::Cone:
                EXPECT_NEAR(q.position.z, 0.0f, 1e-5f);
                EXPECT_LE(glm::length(glm::vec2(q.position)), 2.0f + 1e-4f);
                EXPECT_LE(engine::math::Angle(direction, {0, 0, 1}), 30.0f + 1e-2f);
                break;
            case ParticleSystem::Shape::Sphere:
                EXPECT_LE(glm::length(q.position), 2.0f + 1e-4f);
                // Close to the centre the outward direction is too poorly defined to compare, and
                // normalising a zero vector gives no usable result.
                if (glm::length(q.position) > 1e-3f) {
                    EXPECT_NEAR(glm::dot(glm::normalize(q.position), direction), 1.0f, 1e-3f);
                }
                break;
            case ParticleSystem::Shape::Box:
                // boxSize holds full edge lengths, so positions reach half of each: 0.5, 1 and
                // 1.5.
                EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::abs(q.position), glm::vec3(0.5f, 1.0f, 1.5f))));
                EXPECT_EQ(direction, glm::vec3(0, 0, 1));
                break;
            case ParticleSystem::Shape::Point:
                EXPECT_EQ(q.position, glm::vec3(0.0f));
                break;
            }
        }
        p.Object().Destroy();
        world.Frame();
    }

    ParticleSystem& falling = Add();
    falling.Stop();
    falling.shape.shape = ParticleSystem::Shape::Point;
    falling.gravity = {0.0f, -10.0f, 0.0f};
    falling.Emit(1);
    for (int i = 0; i < 100; ++i)
        falling.Simulate(0.01f);
    // After 1 s the exact fall is 5 units. Stepping by 0.01 s may miss that by 10 * 0.01 / 2 =
    // 0.05 either way, depending on whether velocity or position is updated first, and the
    // tolerance of 0.06 allows both.
    EXPECT_NEAR(falling.Particles()[0].velocity.y, -10.0f, 1e-3f);
    EXPECT_NEAR(falling.Particles()[0].position.y, -5.0f, 0.06f);
}

TEST_F(ParticleSystemTest, StopClearEmitAndPlayOnActivate) {
    ParticleSystem& p = Add();
    p.rateOverTime = 60.0f;
    p.startLifetime = 1.0f;
    Run(0.5f);
    EXPECT_EQ(p.ParticleCount(), 30);
    p.Stop();
    EXPECT_FALSE(p.IsEmitting());
    Run(0.25f);
    EXPECT_GT(p.ParticleCount(), 0) << "stopping lets the living play out";
    EXPECT_LE(p.ParticleCount(), 30);
    Run(1.0f);
    EXPECT_EQ(p.ParticleCount(), 0);
    EXPECT_FALSE(p.IsAlive());

    p.Emit(5);
    EXPECT_EQ(p.ParticleCount(), 5) << "Emit works while stopped";
    p.Clear();
    EXPECT_EQ(p.ParticleCount(), 0);

    p.maxParticles = 8;
    // Requests beyond maxParticles are dropped, so 8 of the 20 are created.
    p.Emit(20);
    EXPECT_EQ(p.ParticleCount(), 8);
    p.Clear();

    // Reactivating restarts a play-on-activate effect from nothing; deactivating clears it.
    p.Object().SetActive(false);
    EXPECT_FALSE(p.IsAlive());
    p.Object().SetActive(true);
    EXPECT_TRUE(p.IsEmitting());
    p.playOnActivate = false;
    p.Object().SetActive(false);
    p.Object().SetActive(true);
    EXPECT_FALSE(p.IsEmitting());
}

TEST_F(ParticleSystemTest, TheSameSeedReplaysTheSameEffect) {
    auto positions = [](const ParticleSystem& p) {
        std::vector<glm::vec3> out;
        for (const ParticleSystem::Particle& q : p.Particles())
            out.push_back(q.position);
        return out;
    };
    auto make = [&](std::uint64_t seed) -> ParticleSystem& {
        ParticleSystem& p = Add();
        p.SetSeed(seed);
        p.shape.shape = ParticleSystem::Shape::Sphere;
        p.startSpeed = {1.0f, 3.0f};
        p.startLifetime = {0.5f, 1.5f};
        p.rateOverTime = 40.0f;
        return p;
    };
    // All three run side by side in one world. If they drew from a shared random stream, a and b
    // would get different numbers despite their equal seeds.
    ParticleSystem& a = make(7);
    ParticleSystem& b = make(7);
    ParticleSystem& c = make(8);
    Run(1.0f);
    EXPECT_EQ(positions(a), positions(b));
    EXPECT_NE(positions(a), positions(c));

    const std::vector<glm::vec3> first = positions(a);
    // Lifetimes reach 1.5 s, so particles of the first run could still be alive here. They must be
    // gone before Play, or the replay would hold more than the first run did.
    a.Stop(true);
    a.Play();
    Run(1.0f);
    EXPECT_EQ(positions(a), first) << "a replay from rest restarts the random stream";
}

TEST_F(ParticleSystemTest, APoolOnceFilledIsNeverReallocated) {
    ParticleSystem& p = Add();
    p.maxParticles = 500;
    p.rateOverTime = 400.0f;
    p.startLifetime = {0.2f, 1.0f};
    p.startSpeed = 2.0f;
    world.Frame();
    const ParticleSystem::Particle* storage = p.Particles().data();
    const std::size_t capacity = p.PoolCapacity();
    EXPECT_GE(capacity, 500u);
    // Five seconds of steady births and deaths, with about 400 * 0.6 = 240 alive on average. An
    // unchanged data pointer shows that the storage was reused throughout.
    for (int i = 0; i < 300; ++i) {
        world.Frame();
        ASSERT_EQ(p.Particles().data(), storage);
    }
    EXPECT_EQ(p.PoolCapacity(), capacity);
    EXPECT_GT(p.ParticleCount(), 100);
}
