/*
 * Records named series of numbers for a debug graph and checks what each one still holds. Adding a
 * sample creates its series on first use, and once the fixed capacity is reached each new sample
 * pushes out the oldest. Install attaches a single graph to an engine, so different callers add to
 * the same one.
 */
#include "engine/debug/DebugGraph.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <vector>

using engine::DebugGraph;

namespace {

// Reads index 0 first, which is the oldest sample still held.
std::vector<float> Held(const DebugGraph::Series& series) {
    std::vector<float> out;
    for (std::size_t i = 0; i < series.Count(); ++i)
        out.push_back(series.Value(i));
    return out;
}

} // namespace

TEST(DebugGraph, KeepsTheNewestSamplesOldestFirst) {
    DebugGraph graph(3);
    EXPECT_EQ(graph.Find("roll"), nullptr);
    for (float v : {1.0f, 2.0f})
        graph.Add("roll", v);
    ASSERT_NE(graph.Find("roll"), nullptr);
    EXPECT_EQ(Held(*graph.Find("roll")), (std::vector<float>{1, 2}));
    for (float v : {3.0f, 4.0f, 5.0f})
        graph.Add("roll", v);
    const DebugGraph::Series& roll = *graph.Find("roll");
    EXPECT_EQ(roll.Capacity(), 3u);
    // Five samples went into three places, so 1 and 2 are gone; TotalCount still includes them.
    EXPECT_EQ(Held(roll), (std::vector<float>{3, 4, 5}));
    EXPECT_EQ(roll.Latest(), 5.0f);
    EXPECT_EQ(roll.TotalCount(), 5u);
}

TEST(DebugGraph, SeriesAreSeparateByName) {
    DebugGraph graph(4);
    graph.Add("roll", 1.0f);
    graph.Add("pitch", -2.0f);
    graph.Add("roll", 3.0f);
    ASSERT_EQ(graph.AllSeries().size(), 2u);
    // Series keep the order in which their names were first added.
    EXPECT_EQ(graph.AllSeries()[0].Name(), "roll");
    EXPECT_EQ(Held(*graph.Find("roll")), (std::vector<float>{1, 3}));
    EXPECT_EQ(Held(*graph.Find("pitch")), (std::vector<float>{-2}));
}

TEST(DebugGraph, ClearDropsSamplesButKeepsSeries) {
    DebugGraph graph(2);
    graph.Add("pitch", 1.0f);
    graph.Clear();
    ASSERT_NE(graph.Find("pitch"), nullptr);
    EXPECT_EQ(graph.Find("pitch")->Count(), 0u);
    // With no samples left, Latest gives 0 instead of the old value 1.
    EXPECT_EQ(graph.Find("pitch")->Latest(), 0.0f);
    graph.Add("pitch", 7.0f);
    EXPECT_EQ(Held(*graph.Find("pitch")), (std::vector<float>{7}));
}

TEST(DebugGraph, InstallReturnsTheOneGraphOfTheEngine) {
    engine::Engine engine(true);
    DebugGraph& first = DebugGraph::Install(engine);
    EXPECT_EQ(&DebugGraph::Install(engine), &first);
    EXPECT_EQ(engine.GetSystem<DebugGraph>(), &first);
    first.Add("roll", 1.0f);
    EXPECT_EQ(first.Find("roll")->Capacity(), DebugGraph::DEFAULT_CAPACITY);
}
