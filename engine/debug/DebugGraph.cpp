#include "engine/debug/DebugGraph.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <memory>

namespace engine {

DebugGraph::Series::Series(std::string name, std::size_t capacity)
    : name(std::move(name)), values(std::max<std::size_t>(capacity, 1), 0.0f) {}

float DebugGraph::Series::Value(std::size_t i) const {
    if (i >= count) return 0.0f;
    // The oldest held sample sits at `next` once the ring is full, at 0 before.
    const std::size_t oldest = count < values.size() ? 0 : next;
    return values[(oldest + i) % values.size()];
}

float DebugGraph::Series::Latest() const {
    return count == 0 ? 0.0f : values[(next + values.size() - 1) % values.size()];
}

void DebugGraph::Series::Add(float value) {
    values[next] = value;
    next = (next + 1) % values.size();
    count = std::min(count + 1, values.size());
    ++total;
}

void DebugGraph::Series::Clear() {
    next = 0;
    count = 0;
    total = 0;
}

DebugGraph& DebugGraph::Install(Engine& engine, std::size_t capacity) {
    if (DebugGraph* existing = engine.GetSystem<DebugGraph>()) return *existing;
    return engine.AddSystem(std::make_unique<DebugGraph>(capacity));
}

DebugGraph::DebugGraph(std::size_t capacity) : capacity(std::max<std::size_t>(capacity, 1)) {}

void DebugGraph::Add(std::string_view name, float value) {
    // A handful of series at most: a linear scan by name is cheaper than hashing and never allocates.
    for (Series& s : series)
        if (s.Name() == name) return s.Add(value);
    series.emplace_back(std::string(name), capacity).Add(value);
}

const DebugGraph::Series* DebugGraph::Find(std::string_view name) const {
    for (const Series& s : series)
        if (s.Name() == name) return &s;
    return nullptr;
}

void DebugGraph::Clear() {
    for (Series& s : series)
        s.Clear();
}

} // namespace engine
