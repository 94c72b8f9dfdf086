/*
 * Builds textures from a decoded file or a single colour and counts their changes. Pixel access
 * through EditImage and real filter or wrap changes all raise one version counter, so comparing
 * versions reveals any of them.
 */
#include "engine/render/Texture.h"

#include <cmath>

namespace engine {

Texture::Texture(PixelImage image, std::string name) : name(std::move(name)), image(std::move(image)) {}

std::shared_ptr<Texture> Texture::Load(const std::string& path, const FileSource& source) {
    std::optional<PixelImage> image = PixelImage::Load(path, source);
    if (!image) return nullptr;
    return std::make_shared<Texture>(std::move(*image), path);
}

std::shared_ptr<Texture> Texture::Solid(glm::vec4 color, std::string name) {
    const glm::vec4 c = glm::clamp(color, 0.0f, 1.0f) * 255.0f;
    // Rounds to the nearest byte: 0.5 becomes 127.5 and is stored as 128.
    const glm::u8vec4 texel(
        static_cast<std::uint8_t>(std::lround(c.r)), static_cast<std::uint8_t>(std::lround(c.g)),
        static_cast<std::uint8_t>(std::lround(c.b)), static_cast<std::uint8_t>(std::lround(c.a)));
    return std::make_shared<Texture>(PixelImage(1, 1, texel), std::move(name));
}

PixelImage& Texture::EditImage() {
    // Counted when the reference is handed out, so later writes through a kept reference go
    // uncounted.
    ++version;
    return image;
}

glm::vec4 Texture::TexelFromBottom(int x, int y) const {
    // Image rows count from the top: with height 4, y 0 reads row 3.
    return glm::vec4(image.At(x, image.Height() - 1 - y)) / 255.0f;
}

void Texture::SetFilter(Filter value) {
    if (filter == value) return;
    filter = value;
    ++version;
}

void Texture::SetWrap(Wrap value) {
    if (wrap == value) return;
    wrap = value;
    ++version;
}

} // namespace engine
