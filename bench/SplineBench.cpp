// Accurate path queries by length fraction: the binary search of the arc-length table against the credible
// alternative, a scan that goes on from where the last query ended (forward or back), on the same paths and
// fractions in the same run. Two orders of queries: "driving", fractions that advance a little each query as
// a boat's do each physics step, where the resumed scan moves an entry or none; and "random", where it walks
// far. Table sizes are those of shipped rivers (5 entries per control point: the finish path's 66, a middling
// river's 156 and the longest river's 321). Two levels: the table search alone, and GetAccuratePoint (search,
// interpolation and the curve point in world space). Prints the ratio of the two for each case after the
// usual table. Run the release build.
#include "game/path/BezierSpline.h"

#include "engine/core/Engine.h"
#include "engine/math/SpaceMath.h"
#include "tests/support/LinearTableScan.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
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

constexpr int TABLE_SIZES[] = {66, 156, 321};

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
    object.transform.SetLocalPosition({12.0f, 0.0f, -30.0f});
    object.transform.SetLocalRotation(engine::math::Euler(0.0f, 25.0f, 0.0f));
    auto& spline = object.AddComponent<BezierSpline>();
    spline.FromJson({{"points", points}, {"modes", modes}});
    spline.CalculateArcLenghts(tableEntries - 1);
    return spline;
}

// Fractions in a fixed pseudo-random order, where neither search is helped by a predictable target.
std::vector<float> RandomFractions() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<float> fractions(4096);
    for (float& u : fractions)
        u = unit(random);
    return fractions;
}

// Fractions as a boat asks for them: a little further each physics step, from the spawn to the finish.
std::vector<float> DrivingFractions() {
    std::vector<float> fractions(4096);
    for (std::size_t i = 0; i < fractions.size(); ++i)
        fractions[i] = static_cast<float>(i) / static_cast<float>(fractions.size());
    return fractions;
}

// The scan that goes on from the entry the last query found: back while that entry already reaches the
// target, then forward to the first entry whose next one does. Agrees with the plain scan from the start on
// any sorted table. One out-of-line copy, as the binary search is one copy in the game library.
struct ResumedScan {
    int last = 0;
    [[gnu::noinline]] int operator()(std::span<const float> table, float target) {
        const int n = static_cast<int>(table.size());
        if (n == 0) return -1;
        int i = std::clamp(last, 0, n - 1);
        while (i > 0 && table[static_cast<std::size_t>(i)] >= target)
            --i;
        while (i + 1 < n && table[static_cast<std::size_t>(i) + 1] < target)
            ++i;
        last = i;
        return i;
    }
};

glm::vec3 ResumedAccuratePoint(const BezierSpline& spline, ResumedScan& scan, float u) {
    const auto table = spline.GetArcDistances();
    const float target = spline.GetAccurateDistance() * u;
    return spline.GetPoint(BezierSpline::InterpolateProgress(table, target, scan(table, target)));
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
    const std::map<std::string, std::vector<float>> orders = {{"driving", DrivingFractions()},
                                                              {"random", RandomFractions()}};
    std::map<int, BezierSpline*> rivers;
    for (int size : TABLE_SIZES)
        rivers[size] = &MakeRiver(engine, size);

    // The resumed scan must find what the plain scan from the start finds, or the comparison means nothing.
    for (const auto& [order, fractions] : orders)
        for (int size : TABLE_SIZES) {
            const auto table = rivers[size]->GetArcDistances();
            ResumedScan scan;
            for (float u : fractions) {
                const float target = rivers[size]->GetAccurateDistance() * u;
                if (scan(table, target) != testsupport::LinearIndexOfLargestValueSmallerThan(table, target)) {
                    std::fprintf(stderr, "the resumed scan disagrees with the plain scan (%s, %d)\n",
                                 order.c_str(), size);
                    return 1;
                }
            }
        }

    for (const auto& [order, fractionList] : orders)
        for (int size : TABLE_SIZES) {
            const BezierSpline& river = *rivers[size];
            const std::vector<float>& fractions = fractionList;
            benchmark::RegisterBenchmark(
                fmt::format("Search/binary/{}/{}", order, size).c_str(),
                [&river, &fractions](benchmark::State& state) {
                    const auto table = river.GetArcDistances();
                    std::size_t i = 0;
                    for (auto _ : state) {
                        const float target = river.GetAccurateDistance() * fractions[i++ & 4095];
                        benchmark::DoNotOptimize(BezierSpline::IndexOfLargestValueSmallerThan(table, target));
                    }
                });
            benchmark::RegisterBenchmark(fmt::format("Search/resumed/{}/{}", order, size).c_str(),
                                         [&river, &fractions](benchmark::State& state) {
                                             const auto table = river.GetArcDistances();
                                             ResumedScan scan;
                                             std::size_t i = 0;
                                             for (auto _ : state) {
                                                 const float target =
                                                     river.GetAccurateDistance() * fractions[i++ & 4095];
                                                 benchmark::DoNotOptimize(scan(table, target));
                                             }
                                         });
            benchmark::RegisterBenchmark(fmt::format("AccuratePoint/binary/{}/{}", order, size).c_str(),
                                         [&river, &fractions](benchmark::State& state) {
                                             std::size_t i = 0;
                                             for (auto _ : state)
                                                 benchmark::DoNotOptimize(
                                                     river.GetAccuratePoint(fractions[i++ & 4095]));
                                         });
            benchmark::RegisterBenchmark(
                fmt::format("AccuratePoint/resumed/{}/{}", order, size).c_str(),
                [&river, &fractions](benchmark::State& state) {
                    ResumedScan scan;
                    std::size_t i = 0;
                    for (auto _ : state)
                        benchmark::DoNotOptimize(ResumedAccuratePoint(river, scan, fractions[i++ & 4095]));
                });
        }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf(
        "\nresumed scan time / binary search time (same run; above 1: the binary search is faster):\n");
    for (const char* query : {"Search", "AccuratePoint"})
        for (const auto& [order, fractions] : orders)
            for (int size : TABLE_SIZES) {
                const auto binary =
                    reporter.nanoseconds.find(fmt::format("{}/binary/{}/{}", query, order, size));
                const auto resumed =
                    reporter.nanoseconds.find(fmt::format("{}/resumed/{}/{}", query, order, size));
                if (binary == reporter.nanoseconds.end() || resumed == reporter.nanoseconds.end()) continue;
                std::printf("  %-14s %-8s %4d entries: %6.2fx  (%.1f ns vs %.1f ns)\n", query, order.c_str(),
                            size, resumed->second / binary->second, resumed->second, binary->second);
            }
    return 0;
}
