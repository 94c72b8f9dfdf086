/*
 * Keeps colour keys sorted by time and blends the two around the requested time; Evaluate relies
 * on that order for its binary search.
 */
#include "engine/render/ColorGradient.h"

#include <algorithm>

namespace engine {

void ColorGradient::SetKeys(std::vector<Key> values) {
    keys = std::move(values);
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

glm::vec4 ColorGradient::Evaluate(float t) const {
    if (keys.empty()) return glm::vec4(1.0f);
    if (t <= keys.front().time) return keys.front().color;
    if (t >= keys.back().time) return keys.back().color;
    // The first key later than t; the early returns guarantee it has a predecessor. With keys at
    // 0.2 and 0.6, t = 0.3 blends a quarter of the way.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    return span > 0.0f ? glm::mix(a.color, b.color, (t - a.time) / span) : b.color;
}

} // namespace engine
