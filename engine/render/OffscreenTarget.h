// A picture the Renderer draws into instead of the window: a GL framebuffer with a colour and a depth
// buffer of a fixed size, used to draw things once into an image (icons, thumbnails) that is then kept as a
// texture. Needs the window's GL context current while it exists; made and released on the main thread.
// Unlike the window's screenshots, reading it keeps the alpha the draws wrote, so a clear colour with zero
// alpha gives a picture with a transparent background.
// Peers: Renderer::RenderToImage binds it, draws one camera into it and reads it back.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class PixelImage;

class OffscreenTarget {
public:
    explicit OffscreenTarget(glm::ivec2 size);
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;
    ~OffscreenTarget();

    glm::ivec2 Size() const { return size; }
    // Whether the framebuffer could be made (a size from 1 up to 4096 on each side and a usable context).
    bool IsValid() const { return valid; }

    // Makes it the target of the following draws; false (and nothing bound) when it is not valid.
    bool Bind() const;
    // Back to the window's own framebuffer.
    static void Unbind();
    // What was drawn into it, rows from the top, alpha as drawn. False when it is not valid.
    bool Read(PixelImage& out) const;

private:
    glm::ivec2 size;
    unsigned framebuffer = 0;
    unsigned color = 0;
    unsigned depth = 0;
    bool valid = false;
};

} // namespace engine
