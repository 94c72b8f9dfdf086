// A colour over a 0..1 span (particle lifetime, trail length): colour keys with alpha, linear between
// them and held beyond the first and last key. Without keys it reads white.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class ColorGradient {
public:
    struct Key {
        float time = 0.0f; // 0..1
        glm::vec4 color{1.0f};
    };

    ColorGradient() = default;
    explicit ColorGradient(glm::vec4 constant) : keys{{0.0f, constant}} {}
    explicit ColorGradient(std::vector<Key> keys) { SetKeys(std::move(keys)); }
    // From `a` at 0 to `b` at 1.
    static ColorGradient Between(glm::vec4 a, glm::vec4 b) { return ColorGradient({{0.0f, a}, {1.0f, b}}); }

    // Sorts the keys by time.
    void SetKeys(std::vector<Key> values);
    const std::vector<Key>& Keys() const { return keys; }

    glm::vec4 Evaluate(float t) const;

private:
    std::vector<Key> keys;
};

} // namespace engine
