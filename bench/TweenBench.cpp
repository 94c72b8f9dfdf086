// Cost of advancing live tweens: time per tween per update, its share of a 60 Hz frame, heap allocations per
// steady-state update (the pool's promise is none), and the ratio to a hand-written loop that does the same
// easing and writes with no tween machinery, measured in the same run.
#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"

#include "tests/support/AllocationCounter.h"
#include <atomic>

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

// Step given to both the tween manager and the hand-written loop, so each advances by the same
// amount per update.
constexpr float FRAME = 1.0f / 60.0f;
constexpr double FRAME_BUDGET_SECONDS = 1.0 / 60.0;
constexpr int BASELINE_ROUNDS = 200;

// The same work as one value tween's update, written out by hand: advance, yoyo, ease (out-quad), write.
struct DirectTween {
    // Grows over all updates and is never wrapped; the pass number and the position within the
    // pass are both derived from it.
    double elapsed = 0.0;
    float duration = 1.0f;
    // With the default ends 0 and 1 the written value is the eased weight itself, which the
    // transform baseline relies on to scale its end point.
    float from = 0.0f;
    float to = 1.0f;
};

// Calls write(index, value) once per item. Durations must be above zero, since elapsed time is
// divided by them.
template <typename Write> void DirectUpdate(std::vector<DirectTween>& items, Write&& write) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        DirectTween& d = items[i];
        d.elapsed += FRAME;
        // The whole part of the quotient counts finished passes and the fraction is the place in
        // the current one. With duration 0.5 and elapsed 0.6, pass is 1.2, loop is 1 and t is 0.2;
        // the odd loop runs backwards, so t becomes 0.8 and the eased weight is 0.8 * 1.2 = 0.96.
        const double pass = d.elapsed / d.duration;
        const long long loop = static_cast<long long>(pass);
        float t = static_cast<float>(pass - static_cast<double>(loop));
        if (loop % 2 == 1) t = 1.0f - t;
        const float w = t * (2.0f - t);
        write(i, d.from + (d.to - d.from) * w);
    }
}

// Durations run from 0.5 to 0.999 seconds and repeat every 500 items, by the same formula as the
// manager's tweens, so both sides turn around at the same varied times.
std::vector<DirectTween> DirectTweens(std::size_t count) {
    std::vector<DirectTween> items(count);
    for (std::size_t i = 0; i < count; ++i)
        items[i].duration = 0.5f + 0.001f * static_cast<float>(i % 500);
    return items;
}

// Seconds per update of the hand-written loop.
template <typename Write> double BaselineSeconds(std::vector<DirectTween>& items, Write&& write) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < BASELINE_ROUNDS; ++i) {
        DirectUpdate(items, write);
        // Forces the writes of each round to count as visible, so the compiler cannot merge or
        // drop rounds.
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / BASELINE_ROUNDS;
}

void Report(benchmark::State& state, std::size_t count, double loopSeconds, long long allocationsInLoop,
            double baselineSeconds) {
    const double iterations = static_cast<double>(state.iterations());
    // The inverted rate divides the benchmark's own measured time by the tweens updated, giving
    // time per tween; the other figures come from the caller's clock and counter.
    state.counters["per_tween"] = benchmark::Counter(
        iterations * static_cast<double>(count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    const double perUpdate = loopSeconds / iterations;
    // An update of 0.0005 s, for example, is 3 percent of the frame.
    state.counters["frame_pct"] = 100.0 * perUpdate / FRAME_BUDGET_SECONDS;
    state.counters["allocs_per_update"] = static_cast<double>(allocationsInLoop) / iterations;
    state.counters["x_direct_loop"] = perUpdate / baselineSeconds;
}

// Endless yoyo loops, so every tween stays live however long the benchmark runs.
void FloatTweens(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    engine::Engine engine(true);
    engine::TweenManager& tweens = engine::TweenManager::Install(engine);
    // Sized once and never resized, because the tweens' getters and setters keep pointers into it.
    std::vector<float> values(count, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        float* slot = &values[i];
        tweens
            .To([slot] { return *slot; }, [slot](float v) { *slot = v; }, 1.0f,
                0.5f + 0.001f * static_cast<float>(i % 500))
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    // Work done only in the first updates happens here, outside the timed and counted loop.
    for (int i = 0; i < 3; ++i)
        tweens.Update(FRAME, FRAME);

    std::vector<float> direct(count, 0.0f);
    std::vector<DirectTween> items = DirectTweens(count);
    const double baseline = BaselineSeconds(items, [&](std::size_t i, float v) { direct[i] = v; });

    // Read after all setup and the baseline, so their allocations are left out.
    const long long before = testsupport::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        tweens.Update(FRAME, FRAME);
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    // The count is taken before Report's body runs, so allocations made by adding counters are not
    // included.
    Report(state, count, spent.count(), testsupport::AllocationCount() - before, baseline);
    benchmark::DoNotOptimize(values.data());
    benchmark::DoNotOptimize(direct.data());
}

void TransformPositionTweens(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    engine::Engine engine(true);
    engine::TweenManager& tweens = engine::TweenManager::Install(engine);
    std::vector<engine::Transform*> transforms;
    transforms.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        engine::Transform& transform = engine.ActiveScene().CreateObject("box").transform;
        transforms.push_back(&transform);
        tweens.LocalMove(transform, {1.0f, 2.0f, 3.0f}, 0.5f + 0.001f * static_cast<float>(i % 500))
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    for (int i = 0; i < 3; ++i)
        tweens.Update(FRAME, FRAME);

    std::vector<DirectTween> items = DirectTweens(count);
    const glm::vec3 end(1.0f, 2.0f, 3.0f);
    // Writes through the same transforms the tweens drive, so the baseline includes the cost of
    // SetLocalPosition. A weight of 0.5 gives (0.5, 1, 1.5).
    const double baseline =
        BaselineSeconds(items, [&](std::size_t i, float w) { transforms[i]->SetLocalPosition(end * w); });

    const long long before = testsupport::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        tweens.Update(FRAME, FRAME);
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    Report(state, count, spent.count(), testsupport::AllocationCount() - before, baseline);
}

} // namespace

// Each Arg is a number of live tweens, read back through state.range(0).
BENCHMARK(FloatTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(TransformPositionTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
