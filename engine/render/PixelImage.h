// An RGBA8 picture in memory, rows from the top. Textures keep their pixels in one; screenshots and tests
// read frames into one; PNG files are read and written through stb.
#pragma once

#include "engine/data/FileSource.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class PixelImage {
public:
    PixelImage() = default;
    PixelImage(int width, int height, glm::u8vec4 fill = {0, 0, 0, 255});

    int Width() const { return width; }
    int Height() const { return height; }
    bool Empty() const { return width <= 0 || height <= 0; }

    // (0, 0) is the top left; outside the picture reads transparent black.
    glm::u8vec4 At(int x, int y) const;
    void Set(int x, int y, glm::u8vec4 color);
    std::vector<std::uint8_t>& Data() { return pixels; }
    const std::vector<std::uint8_t>& Data() const { return pixels; }
    void FlipVertically();

    // Writes a PNG; logs and returns false when the file cannot be written.
    bool WritePng(const std::string& path) const;
    // Reads any format stb knows as RGBA, through `source`; logs and returns nothing when it cannot.
    static std::optional<PixelImage> Load(const std::string& path,
                                          const FileSource& source = FileSource::Platform());

private:
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

} // namespace engine
