// Runs the registered benchmarks with the usual console output and hands the mean real time of each one (by
// benchmark name, in the unit its output shows) to `summary`, so a program can print ratios against a
// baseline measured in the same run.
#pragma once

#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace benchsupport {

class RecordedTimes {
public:
    // 0 when the benchmark did not run (filtered out or failed).
    double Time(const std::string& name) const {
        const auto it = times.find(name);
        return it == times.end() ? 0.0 : it->second;
    }
    void Record(const std::string& name, double time) { times[name] = time; }

private:
    std::map<std::string, double> times;
};

inline int RunWithTimes(int argc, char** argv, const std::function<void(const RecordedTimes&)>& summary) {
    class Reporter : public benchmark::ConsoleReporter {
    public:
        void ReportRuns(const std::vector<Run>& runs) override {
            for (const Run& run : runs)
                if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                    times.Record(run.benchmark_name(), run.GetAdjustedRealTime());
            ConsoleReporter::ReportRuns(runs);
        }
        RecordedTimes times;
    };
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    summary(reporter.times);
    benchmark::Shutdown();
    return 0;
}

} // namespace benchsupport
