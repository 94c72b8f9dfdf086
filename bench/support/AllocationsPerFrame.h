// The timed loop of a frame benchmark that also reports heap allocations per frame ("allocs_per_frame").
#pragma once

#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <cstdint>

namespace benchsupport {

template <typename Frame> void RunCountingAllocations(benchmark::State& state, Frame&& frame) {
    const std::int64_t before = testsupport::AllocationCount();
    for (auto _ : state)
        frame();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(testsupport::AllocationCount() - before) /
                           static_cast<double>(state.iterations()));
}

} // namespace benchsupport
