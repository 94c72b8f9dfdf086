// Costs of the second renderer slice at the phone's 720x1280 on the offscreen driver (EGL on Mesa's software
// rasteriser unless SDL_VIDEODRIVER says otherwise):
//   the 2D pass with 200 quads (rounded, outlined, filled, textured) and 20 text labels: the CPU time to fill
//     the draw list, to batch and submit it, its draw calls, and the whole frame waited for (glFinish), as a
//     ratio to an empty frame measured in the same run; the headless batch alone as well;
//   the update of one particle system holding 2,000 particles, against a bare loop that only moves 2,000
//     points (the least any update must do), with the heap allocations of a steady-state frame (goal: none).
#include "bench/support/FrameSamples.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/window/Window.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fmt/format.h>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

using benchsupport::Median;
using benchsupport::MsSince;

std::atomic<std::size_t> allocations{0};

// Out of line, so the compiler does not pair the malloc inside with the deletes below and warn about it.
[[gnu::noinline]] void* CountedAllocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

[[gnu::noinline]] void Release(void* p) noexcept {
    std::free(p);
}

} // namespace

void* operator new(std::size_t size) {
    return CountedAllocate(size);
}
void* operator new[](std::size_t size) {
    return CountedAllocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedAllocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}

namespace {

constexpr int kFrames = 300;
constexpr int kQuads = 200;
constexpr int kLabels = 20;
constexpr int kParticles = 2000;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

struct Assets {
    std::shared_ptr<engine::Font> font;
    std::shared_ptr<engine::Texture> atlas; // the UI's sprites in one texture, as the game keeps them
};

const Assets& Shared() {
    static const Assets assets = [] {
        Assets a;
        a.font = engine::Font::Load(std::string(RIVERSWEEP_SOURCE_DIR) + "/data/fonts/Quicksand-Bold.ttf");
        a.atlas =
            std::make_shared<engine::Texture>(engine::PixelImage(256, 256, {200, 220, 255, 255}), "ui atlas");
        return a;
    }();
    return assets;
}

// A screenful of UI in the order a canvas emits it: panels and buttons (rounded, some outlined), gauges with
// radial fills, sprites from the UI atlas, and every tenth element a label on top.
void FillScreen(engine::DrawList2D& list, int frame) {
    const Assets& a = Shared();
    const float t = static_cast<float>(frame % 120) / 120.0f;
    engine::TextSettings settings;
    settings.box = {160, 64};
    settings.align = engine::TextAlign::Center;
    settings.verticalAlign = engine::TextVerticalAlign::Middle;
    engine::TextLook look;
    for (int i = 0; i < kQuads; ++i) {
        const float x = static_cast<float>((i * 97) % 640);
        const float y = static_cast<float>((i * 53) % 1200);
        switch (i % 5) {
        case 0:
            list.AddRect({x, y}, {160, 64}, {0.2f, 0.6f, 1.0f, 1.0f}, 24.0f);
            break;
        case 1: {
            engine::Quad2D q;
            q.position = {x, y};
            q.size = {120, 48};
            q.color = {1.0f, 0.5f, 0.3f, 1.0f};
            q.cornerRadius = 16.0f;
            q.outlineWidth = 4.0f;
            q.outlineColor = {1, 1, 1, 1};
            list.Add(q);
            break;
        }
        case 2: {
            engine::Quad2D q;
            q.position = {x, y};
            q.size = {96, 96};
            q.cornerRadius = 48.0f;
            q.fill = engine::Fill2D::Radial;
            q.fillOrigin = engine::FillOrigin2D::Top;
            q.fillAmount = t;
            list.Add(q);
            break;
        }
        default: {
            engine::Quad2D& q = list.AddImage(a.atlas, {x, y}, {64, 64});
            q.uvMin = glm::vec2(static_cast<float>(i % 4) * 0.25f, 0.5f);
            q.uvMax = q.uvMin + 0.25f;
            break;
        }
        }
        if (i % (kQuads / kLabels) == 0) {
            const int label = i / (kQuads / kLabels);
            settings.size = 24.0f + static_cast<float>(label % 4) * 8.0f;
            look.outlineWidth = label % 2 ? 2.0f : 0.0f;
            list.AddText(*a.font, label % 3 ? "LEVEL 12" : "Tap to sweep!", settings, {x, y}, look);
        }
    }
}

struct Run {
    double frameMs = 0.0;    // whole frame, waited for
    double fillMs = 0.0;     // filling the draw list
    double submit2DMs = 0.0; // batching and submitting the 2D pass
    engine::RenderStats stats;
};

Run DrawFrames(benchmark::State* state, bool withOverlay, bool headless) {
    Run run;
    std::unique_ptr<engine::Window> window;
    if (!headless) {
        window = benchsupport::OpenHiddenWindow(state);
        if (!window) return run;
    }
    {
        engine::Engine world(true);
        engine::Renderer& renderer = world.AddSystem(window ? engine::Renderer::CreateForWindow(*window)
                                                            : engine::Renderer::CreateNull());
        world.ActiveScene().CreateObject("Camera").AddComponent<engine::Camera>();
        std::vector<double> frames, fills, submits;
        int frame = 0;
        auto one = [&] {
            const auto start = std::chrono::steady_clock::now();
            if (withOverlay) {
                const auto fillStart = std::chrono::steady_clock::now();
                FillScreen(renderer.Overlay(), frame);
                fills.push_back(MsSince(fillStart));
            }
            world.Frame();
            renderer.Finish();
            frames.push_back(MsSince(start));
            submits.push_back(renderer.Stats().submit2DSeconds * 1000.0);
            ++frame;
        };
        // Warm-up: shader builds, the atlas upload and the buffers' first growth.
        for (int i = 0; i < 5; ++i)
            one();
        frames.clear();
        fills.clear();
        submits.clear();
        benchsupport::RunFrames(state, kFrames, one);
        run.frameMs = Median(frames);
        run.fillMs = Median(fills);
        run.submit2DMs = Median(submits);
        run.stats = renderer.Stats();
    }
    return run;
}

const Run& EmptyFrame() {
    static const Run baseline = DrawFrames(nullptr, false, false);
    return baseline;
}

void Report(benchmark::State& state, const Run& run) {
    state.counters["frame_ms"] = run.frameMs;
    state.counters["fill_list_ms"] = run.fillMs;
    state.counters["batch_submit_ms"] = run.submit2DMs;
    state.counters["quads"] = run.stats.quads2D;
    state.counters["draw_calls_2d"] = run.stats.drawCalls2D;
    state.counters["share_of_16.7ms"] = run.frameMs / kFrameBudgetMs;
}

void BM_EmptyFrame(benchmark::State& state) {
    Report(state, DrawFrames(&state, false, false));
}

void BM_Overlay2D(benchmark::State& state) {
    const Run run = DrawFrames(&state, true, false);
    Report(state, run);
    if (EmptyFrame().frameMs > 0.0) state.counters["ratio_to_empty"] = run.frameMs / EmptyFrame().frameMs;
}

// The same pass with the headless renderer: filling and batching without GL.
void BM_Overlay2DHeadless(benchmark::State& state) {
    Report(state, DrawFrames(&state, true, true));
}

// A fountain that holds about 2,000 live particles: 2,000 born a second, each living one second.
engine::ParticleSystem& Fountain(engine::Engine& world) {
    engine::ParticleSystem& p =
        world.ActiveScene().CreateObject("Fountain").AddComponent<engine::ParticleSystem>();
    p.maxParticles = kParticles;
    p.rateOverTime = static_cast<float>(kParticles);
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
    std::vector<glm::vec3> positions(kParticles, glm::vec3(0.0f)),
        velocities(kParticles, glm::vec3(1.0f, 2.0f, 0.5f));
    for (auto _ : state) {
        for (int i = 0; i < kParticles; ++i) {
            velocities[static_cast<std::size_t>(i)].y -= 9.8f / 60.0f;
            positions[static_cast<std::size_t>(i)] += velocities[static_cast<std::size_t>(i)] / 60.0f;
        }
        benchmark::DoNotOptimize(positions.data());
        benchmark::ClobberMemory();
    }
}

double BareMicros() {
    std::vector<glm::vec3> positions(kParticles, glm::vec3(0.0f)),
        velocities(kParticles, glm::vec3(1.0f, 2.0f, 0.5f));
    std::vector<double> times;
    for (int f = 0; f < kFrames; ++f) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kParticles; ++i) {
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
    const std::size_t before = allocations.load();
    std::size_t steps = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        p.Simulate(1.0f / 60.0f);
        times.push_back(MsSince(start) * 1000.0);
        ++steps;
    }
    const std::size_t after = allocations.load();
    state.counters["particles"] = p.ParticleCount();
    state.counters["update_us"] = Median(times);
    state.counters["share_of_16.7ms"] = Median(times) / 1000.0 / kFrameBudgetMs;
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
    const std::size_t before = allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.BuildQuads({1, 0, 0}, {0, 1, 0}, vertices));
        benchmark::ClobberMemory();
    }
    state.counters["particles"] = p.ParticleCount();
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(BM_EmptyFrame)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Overlay2D)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Overlay2DHeadless)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarePointsUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleUpdate)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleQuads)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // The phone-sized frame needs no X server; an explicit SDL_VIDEODRIVER (x11 under Xvfb) still wins.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::Log::SetMinimumConsoleLevel(engine::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
