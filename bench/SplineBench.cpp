// Accurate path queries by length fraction: the binary search of the arc-length table against the plain
// scan from the start of the table, on the same paths and fractions in the same run, at three levels:
// the table search alone, GetProgress (search and interpolation) and GetAccuratePoint (that and the
// curve point in world space). Prints the ratio of the two for each table size after the usual table.
// Run the release build.
#include "game/path/BezierSpline.h"

#include "engine/core/Engine.h"
#include "engine/math/SpaceMath.h"
#include "tests/support/LinearTableScan.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace {

using game::BezierSpline;

constexpr int TABLE_SIZES[] = {100, 2000, 20000};

// A river winding left and right, with about 5 table entries per control point as the game builds it.
BezierSpline& MakeRiver(engine::Engine& engine, int tableEntries) {
    const int curves = std::max(1, (tableEntries / 5 - 1) / 3);
    nlohmann::json points = nlohmann::json::array();
    for (int i = 0; i <= 3 * curves; ++i) {
        const float z = 4.0f * static_cast<float>(i);
        const float x = 6.0f * std::sin(static_cast<float>(i) * 0.7f) + (i % 3 == 1 ? 1.5f : 0.0f);
        points.push_back({x, 0.0f, z});
    }
    nlohmann::json modes = nlohmann::json::array();
    for (int k = 0; k <= curves; ++k)
        modes.push_back(0);

    engine::SceneObject& object = engine.ActiveScene().CreateObject(fmt::format("River{}", tableEntries));
    object.transform.localPosition = {12.0f, 0.0f, -30.0f};
    object.transform.localRotation = engine::math::Euler(0.0f, 25.0f, 0.0f);
    auto& spline = object.AddComponent<BezierSpline>();
    spline.FromJson({{"points", points}, {"modes", modes}});
    spline.CalculateArcLenghts(tableEntries - 1);
    return spline;
}

// Fractions in a fixed pseudo-random order, so neither search is helped by a predictable target.
std::vector<float> MakeFractions() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<float> fractions(4096);
    for (float& u : fractions)
        u = unit(random);
    return fractions;
}

// One out-of-line copy of the scan for every benchmark, as the search is one copy in the game library:
// copies inlined into each benchmark ran up to half as fast again as each other, by code placement alone.
[[gnu::noinline]] int LinearSearch(std::span<const float> table, float target) {
    return testsupport::LinearIndexOfLargestValueSmallerThan(table, target);
}

float LinearProgress(const BezierSpline& spline, float u) {
    const auto table = spline.GetArcDistances();
    const float target = spline.GetAccurateDistance() * u;
    return BezierSpline::InterpolateProgress(table, target, LinearSearch(table, target));
}

// Keeps the time per iteration of every benchmark, to print the ratios after the table; with
// --benchmark_repetitions the median of the repetitions.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Iteration && !medians.count(name))
                nanoseconds[name] = run.GetAdjustedCPUTime();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                nanoseconds[name] = run.GetAdjustedCPUTime();
                medians.insert(name);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nanoseconds;

private:
    std::set<std::string> medians;
};

} // namespace

int main(int argc, char** argv) {
    engine::Engine engine(true);
    const std::vector<float> fractions = MakeFractions();
    std::map<int, BezierSpline*> rivers;
    for (int size : TABLE_SIZES)
        rivers[size] = &MakeRiver(engine, size);

    for (int size : TABLE_SIZES) {
        const BezierSpline& river = *rivers[size];
        benchmark::RegisterBenchmark(
            fmt::format("Search/binary/{}", size).c_str(), [&river, &fractions](benchmark::State& state) {
                const auto table = river.GetArcDistances();
                std::size_t i = 0;
                for (auto _ : state) {
                    const float target = river.GetAccurateDistance() * fractions[i++ & 4095];
                    benchmark::DoNotOptimize(BezierSpline::IndexOfLargestValueSmallerThan(table, target));
                }
            });
        benchmark::RegisterBenchmark(
            fmt::format("Search/linear/{}", size).c_str(), [&river, &fractions](benchmark::State& state) {
                const auto table = river.GetArcDistances();
                std::size_t i = 0;
                for (auto _ : state) {
                    const float target = river.GetAccurateDistance() * fractions[i++ & 4095];
                    benchmark::DoNotOptimize(LinearSearch(table, target));
                }
            });
        benchmark::RegisterBenchmark(fmt::format("AccuratePoint/binary/{}", size).c_str(),
                                     [&river, &fractions](benchmark::State& state) {
                                         std::size_t i = 0;
                                         for (auto _ : state) {
                                             const float u = fractions[i++ & 4095];
                                             benchmark::DoNotOptimize(river.GetAccuratePoint(u));
                                         }
                                     });
        benchmark::RegisterBenchmark(fmt::format("AccuratePoint/linear/{}", size).c_str(),
                                     [&river, &fractions](benchmark::State& state) {
                                         std::size_t i = 0;
                                         for (auto _ : state) {
                                             const float u = fractions[i++ & 4095];
                                             benchmark::DoNotOptimize(
                                                 river.GetPoint(LinearProgress(river, u)));
                                         }
                                     });
        benchmark::RegisterBenchmark(fmt::format("Progress/binary/{}", size).c_str(),
                                     [&river, &fractions](benchmark::State& state) {
                                         std::size_t i = 0;
                                         for (auto _ : state) {
                                             const float u = fractions[i++ & 4095];
                                             benchmark::DoNotOptimize(river.GetProgress(u));
                                         }
                                     });
        benchmark::RegisterBenchmark(fmt::format("Progress/linear/{}", size).c_str(),
                                     [&river, &fractions](benchmark::State& state) {
                                         std::size_t i = 0;
                                         for (auto _ : state) {
                                             const float u = fractions[i++ & 4095];
                                             benchmark::DoNotOptimize(LinearProgress(river, u));
                                         }
                                     });
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nlinear scan time / binary search time (same run):\n");
    for (const char* query : {"Search", "Progress", "AccuratePoint"}) {
        for (int size : TABLE_SIZES) {
            const auto binary = reporter.nanoseconds.find(fmt::format("{}/binary/{}", query, size));
            const auto linear = reporter.nanoseconds.find(fmt::format("{}/linear/{}", query, size));
            if (binary == reporter.nanoseconds.end() || linear == reporter.nanoseconds.end()) continue;
            std::printf("  %-14s %6d entries: %8.1fx  (%.1f ns vs %.1f ns)\n", query, size,
                        linear->second / binary->second, linear->second, binary->second);
        }
    }
    return 0;
}
