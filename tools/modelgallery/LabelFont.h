// A 5x7 pixel font for the labels under the gallery's pictures: lower-case letters (drawn as capitals),
// digits, '_', '-' and '.'; other characters draw as a gap. Only the gallery uses it.
#pragma once

#include "engine/render/PixelImage.h"

#include <glm/glm.hpp>
#include <string_view>

namespace tools {

class LabelFont {
public:
    static constexpr int WIDTH = 5;
    static constexpr int HEIGHT = 7;

    // Draws `text` with its top left at (x, y), each font pixel `scale` picture pixels wide; returns the
    // width drawn.
    static int Draw(engine::PixelImage& image, int x, int y, std::string_view text, glm::u8vec4 color,
                    int scale = 1);
    static int Measure(std::string_view text, int scale = 1) {
        return static_cast<int>(text.size()) * (WIDTH + 1) * scale;
    }
};

} // namespace tools
