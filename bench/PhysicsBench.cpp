// The cost of one physics step on a river-sized level: 490 static colliders (obstacles and trash, some on
// turned parents) and 10 bodies driving through them. The sweep broad phase is measured against testing
// every pair in the same run, and the heap allocations of a steady-state step are counted (goal: none).
#include "engine/core/Engine.h"
#include "engine/math/SpaceMath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/KinematicBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

#include "bench/support/RecordedTimes.h"
#include "tests/support/AllocationCounter.h"
#include <atomic>

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace {

// Builds a seeded level, drives a fixed set of bodies along it and times one step of the physics
// world in each of two broad-phase modes. RiverScene owns the engine and holds the bodies; its
// Advance moves every body and then steps the world, and that call is the timed unit.
// BM_PhysicsStep first advances the scene untimed until it is warm, then measures and fills the
// counters. When main runs the benchmarks it hands over PrintRatio, which looks up both times by
// benchmark name to compare them.
constexpr int STATIC = 490;
constexpr int MOVERS = 10;
constexpr float RIVER_LENGTH = 250.0f;
constexpr float SPEED_PER_STEP = 0.15f;

// Counts what a gameplay component would react to, so delivery is part of the measured step.
class ContactCounter : public engine::Component {
public:
    // Only contacts with the "Obstacle" tag add to begins, while stays and ends count every tag,
    // so begins and ends need not balance. The tag comparison is part of the timed work.
    void OnContactBegin(const engine::Contact& c) override { begins += c.otherTag == "Obstacle" ? 1 : 0; }
    void OnContactStay(const engine::Contact&) override { ++stays; }
    void OnContactEnd(const engine::Contact&) override { ++ends; }
    long begins = 0;
    long stays = 0;
    long ends = 0;
};

class RiverScene {
public:
    // The random draws never depend on the mode, so with the fixed seed both modes run on the same
    // level in one build. Adding or reordering a draw changes everything placed after it.
    explicit RiverScene(engine::BroadPhase mode) : world(engine::PhysicsWorld::Install(engine)) {
        world.SetBroadPhase(mode);
        std::mt19937 rng(2024);
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        engine::Scene& scene = engine.ActiveScene();
        for (int i = 0; i < STATIC; ++i) {
            engine::SceneObject* parent = nullptr;
            // Every fifth collider, 98 of the 490, hangs under a parent turned about Y, so its
            // world pose has to combine two rotations.
            if (i % 5 == 0) {
                parent = &scene.CreateObject("prop");
                parent->transform.SetLocalPosition({8.0f * u(rng) - 4.0f, 0.0f, RIVER_LENGTH * u(rng)});
                parent->transform.SetLocalRotation(engine::math::Euler(0.0f, 360.0f * u(rng), 0.0f));
            }
            engine::SceneObject& o = parent ? parent->CreateChild("part") : scene.CreateObject("item");
            o.transform.SetLocalPosition(
                parent ? glm::vec3(0.5f, 0.3f, 0.0f)
                       : glm::vec3(8.0f * u(rng) - 4.0f, u(rng), RIVER_LENGTH * u(rng)));
            o.transform.SetLocalRotation(
                engine::math::Euler(30.0f * u(rng), 360.0f * u(rng), 30.0f * u(rng)));
            // Tag, shape and parenting use the divisors 2, 3 and 5, which share no factor, so all
            // combinations occur. For example, i = 10 is a parented obstacle with a sphere.
            const bool obstacle = i % 2 == 0;
            o.tag = obstacle ? "Obstacle" : "Trash";
            engine::Collider* c = nullptr;
            switch (i % 3) {
            case 0: {
                auto& box = o.AddComponent<engine::BoxCollider>();
                box.size = {0.5f + u(rng), 0.5f + u(rng), 0.5f + u(rng)};
                c = &box;
                break;
            }
            case 1: {
                auto& sphere = o.AddComponent<engine::SphereCollider>();
                sphere.radius = 0.2f + 0.4f * u(rng);
                c = &sphere;
                break;
            }
            default: {
                auto& capsule = o.AddComponent<engine::CapsuleCollider>();
                capsule.radius = 0.2f + 0.2f * u(rng);
                capsule.height = 1.0f + u(rng);
                capsule.direction = engine::CapsuleDirection::X;
                c = &capsule;
                break;
            }
            }
            c->isTrigger = true;
        }
        for (int m = 0; m < MOVERS; ++m) {
            engine::SceneObject& boat = scene.CreateObject("boat");
            movers.push_back(&boat.AddComponent<engine::KinematicBody>());
            boat.AddComponent<ContactCounter>();
            auto& hull = boat.AddComponent<engine::CapsuleCollider>();
            hull.radius = 0.4f;
            hull.height = 1.6f;
            hull.direction = engine::CapsuleDirection::Z;
        }
    }

    void Advance() {
        ++step;
        for (int m = 0; m < MOVERS; ++m) {
            // The remainder sends a boat back to the start of the river. Boat 9 starts at 225, and
            // at step 167 it has gone 25.05 further, so 250.05 becomes 0.05.
            const float z = std::fmod(
                25.0f * static_cast<float>(m) + SPEED_PER_STEP * static_cast<float>(step), RIVER_LENGTH);
            // Each boat keeps its own lane, from x = -3.6 for boat 0 to 3.6 for boat 9, inside the
            // 8-wide band where the props are scattered.
            movers[static_cast<std::size_t>(m)]->MovePosition(
                {-3.6f + 0.8f * static_cast<float>(m), 0.5f, z});
        }
        world.Step();
    }

    // Must stay declared before world: members initialise in declaration order, and Install needs
    // a constructed engine.
    engine::Engine engine{true};
    engine::PhysicsWorld& world;
    std::vector<engine::KinematicBody*> movers;
    long step = 0;
};

void BM_PhysicsStep(benchmark::State& state, engine::BroadPhase mode) {
    RiverScene scene(mode);
    // One full lap of every boat, so every list has met its largest size before counting starts.
    const long lapSteps = static_cast<long>(RIVER_LENGTH / SPEED_PER_STEP) + 10;
    // 250 / 0.15 truncates to 1666, and the 10 extra steps make 1676, or about 251.4 units of
    // travel, just over a lap.
    for (long i = 0; i < lapSteps; ++i)
        scene.Advance();
    const auto before = testsupport::AllocationCount();
    for (auto _ : state)
        scene.Advance();
    // Read before the counters are filled, because inserting those named entries can allocate too.
    const auto after = testsupport::AllocationCount();
    // These figures describe the last step only, not an average over the run.
    const auto& stats = scene.world.LastStepStats();
    state.counters["allocs_per_step"] =
        static_cast<double>(after - before) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["colliders"] = static_cast<double>(stats.colliders);
    state.counters["tested"] = static_cast<double>(stats.tested);
    state.counters["touching"] = static_cast<double>(stats.touching);
}

BENCHMARK_CAPTURE(BM_PhysicsStep, SweepAndPrune, engine::BroadPhase::SweepAndPrune)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PhysicsStep, AllPairs, engine::BroadPhase::AllPairs)->Unit(benchmark::kMicrosecond);

// The sweep's speed-up over testing all pairs, both measured in this run.
void PrintRatio(const benchsupport::RecordedTimes& times) {
    // Both names must match the function and capture names registered above.
    const double sweep = times.Time("BM_PhysicsStep/SweepAndPrune");
    const double all = times.Time("BM_PhysicsStep/AllPairs");
    // Also keeps the division below from seeing a zero sweep time.
    if (sweep <= 0.0 || all <= 0.0) return;
    std::printf("physics step, %d colliders, %d moving: sweep and prune %.2f us, all pairs %.2f us, "
                "all pairs / sweep = %.1fx\n",
                STATIC + MOVERS, MOVERS, sweep, all, all / sweep);
}

} // namespace

int main(int argc, char** argv) {
    return benchsupport::RunWithTimes(argc, argv, PrintRatio);
}
