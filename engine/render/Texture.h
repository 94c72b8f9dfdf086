// A picture the shaders sample, with its pixels kept on the CPU so game code can read colours from it
// (palette textures). Texture coordinate (0, 0) is the lower-left corner. Edits bump the version and the
// renderer re-uploads the picture before its next use.
#pragma once

#include "engine/render/PixelImage.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {

class Texture {
public:
    enum class Filter { Nearest, Linear };
    enum class Wrap { Clamp, Repeat };

    explicit Texture(PixelImage image, std::string name = "");
    // A texture from an image file, or null (logged) when it cannot be read.
    static std::shared_ptr<Texture> Load(const std::string& path,
                                         const FileSource& source = FileSource::Platform());
    // A 1x1 texture of one colour (components 0..1).
    static std::shared_ptr<Texture> Solid(glm::vec4 color, std::string name = "");

    std::string name;

    int Width() const { return image.Width(); }
    int Height() const { return image.Height(); }
    const PixelImage& Image() const { return image; }
    // In-place edit of the pixels (counts as a change).
    PixelImage& EditImage();
    // The texel at (x, y) counted from the lower-left corner, components 0..1.
    glm::vec4 TexelFromBottom(int x, int y) const;

    Filter GetFilter() const { return filter; }
    void SetFilter(Filter value);
    Wrap GetWrap() const { return wrap; }
    void SetWrap(Wrap value);

    std::uint64_t Version() const { return version; }

private:
    PixelImage image;
    // Palette textures must not blend neighbouring texels, so nearest is the default.
    Filter filter = Filter::Nearest;
    Wrap wrap = Wrap::Clamp;
    std::uint64_t version = 0;
};

} // namespace engine
