/*
 * Owns a framebuffer with colour and depth renderbuffers, and copies its pixels out to an image.
 * The constructor settles once whether the target is valid, and Bind and Read do nothing but
 * return false when it is not. The constructor and Read put back the framebuffer binding they
 * found, whereas Bind leaves the target bound until Unbind or another bind.
 */
#include "engine/render/OffscreenTarget.h"

#include "engine/core/Log.h"
#include "engine/render/PixelImage.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

namespace engine {

namespace {
constexpr int LARGEST_SIDE = 4096;
}

OffscreenTarget::OffscreenTarget(glm::ivec2 wanted) : size(wanted) {
    // Refused before any GL call, so the GL names stay 0 and the destructor has nothing to delete.
    if (size.x < 1 || size.y < 1 || size.x > LARGEST_SIDE || size.y > LARGEST_SIDE) {
        Log::Error(fmt::format("Offscreen picture of {}x{} not made: each side must be 1 to {}", size.x,
                               size.y, LARGEST_SIDE));
        return;
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    valid = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!valid)
        Log::Error(fmt::format("Offscreen picture of {}x{} not made: the framebuffer is incomplete", size.x,
                               size.y));
}

// Goes by the names rather than by valid, because an incomplete framebuffer still owns its GL
// objects.
OffscreenTarget::~OffscreenTarget() {
    if (depth) glDeleteRenderbuffers(1, &depth);
    if (color) glDeleteRenderbuffers(1, &color);
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
}

bool OffscreenTarget::Bind() const {
    if (!valid) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return true;
}

// Selects framebuffer 0, not whichever one was bound before Bind.
void OffscreenTarget::Unbind() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// On failure `out` is left as it was; otherwise its old contents are replaced.
bool OffscreenTarget::Read(PixelImage& out) const {
    if (!valid) return false;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    out = PixelImage(size.x, size.y);
    // Rows are packed without padding. With an alignment of 8, a row 3 pixels wide (12 bytes)
    // would take 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, out.Data().data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // GL returns the bottom row first, while the image is wanted from the top.
    out.FlipVertically();
    return true;
}

} // namespace engine
