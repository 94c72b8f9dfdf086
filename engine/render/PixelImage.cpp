/*
 * Creates, edits, flips, loads and saves a picture held as one tightly packed byte array, four
 * bytes per pixel. The pixel accessors turn a column and row into an offset in that array, so
 * width, height and array length have to stay in step. Loading has stb decode into the same layout
 * and copies the result in; saving hands the array straight to stb. Both report failure through
 * the log.
 */
#include "engine/render/PixelImage.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <fmt/format.h>
#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {

PixelImage::PixelImage(int width, int height, glm::u8vec4 fill)
    : width(std::max(0, width)), height(std::max(0, height)) {
    // The parameters hide the members and may still be negative, so the clamped members are
    // reached through `this`. Widening before the multiplication avoids int overflow.
    pixels.resize(static_cast<std::size_t>(this->width) * static_cast<std::size_t>(this->height) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = fill.r;
        pixels[i + 1] = fill.g;
        pixels[i + 2] = fill.b;
        pixels[i + 3] = fill.a;
    }
}

glm::u8vec4 PixelImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // In a picture 10 wide, (3, 2) is pixel 2 * 10 + 3 = 23 and starts at byte 92.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

void PixelImage::Set(int x, int y, glm::u8vec4 color) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
    pixels[i] = color.r;
    pixels[i + 1] = color.g;
    pixels[i + 2] = color.b;
    pixels[i + 3] = color.a;
}

void PixelImage::FlipVertically() {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Rows trade places from the outside in: of 5 rows, 0 swaps with 4, 1 with 3, and 2 stays.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>(bottom * row));
}

bool PixelImage::WritePng(const std::string& path) const {
    if (Empty()) {
        Log::Error(fmt::format("Image '{}' not written: the picture is empty", path));
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4)) {
        Log::Error(fmt::format("Image '{}' could not be written", path));
        return false;
    }
    return true;
}

std::optional<PixelImage> PixelImage::Load(const std::string& path, const FileSource& source) {
    // An image file is never larger than its pixels; anything beyond a large texture is not one of ours.
    constexpr std::uintmax_t MAX_FILE_BYTES = 4096u * 4096u * 4u;
    const FileRead read = source.Read(path, MAX_FILE_BYTES);
    if (!read.Ok()) {
        Log::Error(fmt::format("Image '{}' could not be read: {}", path, read.Describe(MAX_FILE_BYTES)));
        return std::nullopt;
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 asks stb for RGBA whatever the file holds; `channels` receives the file's own
    // count.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(read.bytes.data()),
                                          static_cast<int>(read.bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        Log::Error(fmt::format("Image '{}' could not be read: {}", path, stbi_failure_reason()));
        return std::nullopt;
    }
    PixelImage image(w, h);
    std::copy(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4,
              image.pixels.begin());
    // The decoded buffer belongs to stb's allocator, so it is released here, after the copy.
    stbi_image_free(data);
    return image;
}

} // namespace engine
