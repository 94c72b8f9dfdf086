// An axis-aligned box in a plane: rectangles in canvas units (y up) and in screen pixels (y down) alike.
// Plain data; the meaning of the axes comes from where the box is used.
#pragma once

#include <algorithm>
#include <glm/glm.hpp>

namespace engine {

struct Bounds2 {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    static Bounds2 FromMinSize(glm::vec2 minCorner, glm::vec2 size) { return {minCorner, minCorner + size}; }

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool IsEmpty() const { return max.x <= min.x || max.y <= min.y; }
    // Edges count as inside, so a point on the shared edge of two touching boxes hits both.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool Overlaps(const Bounds2& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y;
    }
    // The common part; an empty box (max <= min) when they do not overlap.
    Bounds2 Intersect(const Bounds2& other) const {
        Bounds2 out{glm::max(min, other.min), glm::min(max, other.max)};
        out.max = glm::max(out.max, out.min);
        return out;
    }
    void Include(glm::vec2 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    bool operator==(const Bounds2&) const = default;
};

} // namespace engine
