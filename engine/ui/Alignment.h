// Nine-way placement of content inside a rectangle, shared by text and layout groups.
#pragma once

#include <glm/glm.hpp>

namespace engine {

enum class Alignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// Where the content sits as fractions of the free space: x 0 left, 1 right; y 0 bottom, 1 top (canvas y is
// up).
inline glm::vec2 AlignmentFraction(Alignment alignment) {
    const int index = static_cast<int>(alignment);
    const int column = index % 3;
    const int row = index / 3;
    return {column * 0.5f, 1.0f - row * 0.5f};
}

} // namespace engine
