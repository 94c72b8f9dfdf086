// Named float series for debugging: each series keeps its most recent samples in a ring of fixed capacity,
// so a value reported every physics step costs no allocation once its series exists (the first sample under a
// new name creates it). Readers take the series through Find or AllSeries. An engine system: install it once
// with DebugGraph::Install(engine); reporters that find none skip.
#pragma once

#include "engine/core/EngineSystem.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

class DebugGraph : public EngineSystem {
public:
    // About five seconds of physics steps.
    static constexpr std::size_t DEFAULT_CAPACITY = 256;

    class Series {
    public:
        Series(std::string name, std::size_t capacity);

        const std::string& Name() const { return name; }
        std::size_t Capacity() const { return values.size(); }
        // Samples held, at most the capacity.
        std::size_t Count() const { return count; }
        // Samples ever reported, including those the ring has dropped.
        std::size_t TotalCount() const { return total; }
        // Sample i of those held, oldest first (i < Count()).
        float Value(std::size_t i) const;
        // The newest sample; 0 when there is none.
        float Latest() const;
        void Add(float value);
        void Clear();

    private:
        std::string name;
        std::vector<float> values;
        std::size_t next = 0; // slot the next sample goes to
        std::size_t count = 0;
        std::size_t total = 0;
    };

    // Adds the graph to the engine, or returns the one already there.
    static DebugGraph& Install(Engine& engine, std::size_t capacity = DEFAULT_CAPACITY);

    explicit DebugGraph(std::size_t capacity = DEFAULT_CAPACITY);

    // Appends one sample to the series `name`, creating the series on its first sample.
    void Add(std::string_view name, float value);
    // The series, or null when nothing was ever reported under that name. The pointer stays valid until a
    // series under a new name is added.
    const Series* Find(std::string_view name) const;
    const std::vector<Series>& AllSeries() const { return series; }
    // Drops every sample; the series and their storage stay.
    void Clear();

private:
    std::size_t capacity;
    std::vector<Series> series; // in the order of their first sample
};

} // namespace engine
