// The update of one particle system holding 2,000 particles, against a bare loop that only moves 2,000
// points (the least any update must do), and the camera-facing quads built from them, with the heap
// allocations of a steady-state frame (goal: none).
#include "bench/support/FrameSamples.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/AllocationCounter.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using benchsupport::Median;
using benchsupport::MsSince;
using testsupport::AllocationCount;

constexpr int FRAMES = 300;
constexpr int PARTICLES = 2000;
constexpr double FRAME_BUDGET_MS = 1000.0 / 60.0;

// A fountain that holds about 2,000 live particles: 2,000 born a second, each living one second.
engine::ParticleSystem& Fountain(engine::Engine& world) {
    engine::ParticleSystem& p =
        world.ActiveScene().CreateObject("Fountain").AddComponent<engine::ParticleSystem>();
    p.maxParticles = PARTICLES;
    p.rateOverTime = static_cast<float>(PARTICLES);
    p.startLifetime = 1.0f;
    p.startSpeed = {2.0f, 5.0f};
    p.startSize = {0.2f, 0.5f};
    p.startColor = engine::ColorRange({1, 1, 1, 1}, {0.6f, 0.8f, 1, 1});
    p.gravity = {0, -9.8f, 0};
    p.simulationSpace = engine::ParticleSystem::SimulationSpace::World;
    p.colorOverLife =
        engine::ColorGradient({{0.0f, {1, 1, 1, 1}}, {0.7f, {1, 1, 1, 0.8f}}, {1.0f, {1, 1, 1, 0}}});
    p.sizeOverLife = engine::FloatCurve({{0.0f, 0.5f}, {0.3f, 1.0f}, {1.0f, 0.2f}});
    return p;
}

// The least any update does: move 2,000 points by their velocities.
void BM_BarePointsUpdate(benchmark::State& state) {
    std::vector<glm::vec3> positions(PARTICLES, glm::vec3(0.0f)),
        velocities(PARTICLES, glm::vec3(1.0f, 2.0f, 0.5f));
    for (auto _ : state) {
        for (int i = 0; i < PARTICLES; ++i) {
            velocities[static_cast<std::size_t>(i)].y -= 9.8f / 60.0f;
            positions[static_cast<std::size_t>(i)] += velocities[static_cast<std::size_t>(i)] / 60.0f;
        }
        benchmark::DoNotOptimize(positions.data());
        benchmark::ClobberMemory();
    }
}

double BareMicros() {
    std::vector<glm::vec3> positions(PARTICLES, glm::vec3(0.0f)),
        velocities(PARTICLES, glm::vec3(1.0f, 2.0f, 0.5f));
    std::vector<double> times;
    for (int f = 0; f < FRAMES; ++f) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < PARTICLES; ++i) {
            velocities[static_cast<std::size_t>(i)].y -= 9.8f / 60.0f;
            positions[static_cast<std::size_t>(i)] += velocities[static_cast<std::size_t>(i)] / 60.0f;
        }
        benchmark::DoNotOptimize(positions.data());
        times.push_back(MsSince(start) * 1000.0);
    }
    return Median(times);
}

void BM_ParticleUpdate(benchmark::State& state) {
    engine::Engine world(true);
    engine::ParticleSystem& p = Fountain(world);
    // Fill the pool: one second of emission.
    for (int i = 0; i < 90; ++i)
        p.Simulate(1.0f / 60.0f);
    std::vector<double> times;
    // Room for every timing up front, so the only allocations counted are the update's own.
    times.reserve(static_cast<std::size_t>(state.max_iterations));
    const std::int64_t before = AllocationCount();
    std::size_t steps = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        p.Simulate(1.0f / 60.0f);
        times.push_back(MsSince(start) * 1000.0);
        ++steps;
    }
    const std::int64_t after = AllocationCount();
    state.counters["particles"] = p.ParticleCount();
    state.counters["update_us"] = Median(times);
    state.counters["share_of_16.7ms"] = Median(times) / 1000.0 / FRAME_BUDGET_MS;
    state.counters["ratio_to_bare_points"] = Median(times) / std::max(BareMicros(), 1e-3);
    state.counters["allocs_per_frame"] =
        steps ? static_cast<double>(after - before) / static_cast<double>(steps) : 0.0;
}

// The camera-facing quads of the same 2,000 particles, built on the CPU once per camera and frame.
void BM_ParticleQuads(benchmark::State& state) {
    engine::Engine world(true);
    engine::ParticleSystem& p = Fountain(world);
    for (int i = 0; i < 90; ++i)
        p.Simulate(1.0f / 60.0f);
    std::vector<engine::MeshVertex> vertices;
    p.BuildQuads({1, 0, 0}, {0, 1, 0}, vertices);
    const std::int64_t before = AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.BuildQuads({1, 0, 0}, {0, 1, 0}, vertices));
        benchmark::ClobberMemory();
    }
    state.counters["particles"] = p.ParticleCount();
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(BM_BarePointsUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleUpdate)->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleQuads)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    engine::Log::SetMinimumConsoleLevel(engine::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
