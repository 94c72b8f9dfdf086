#include "engine/render/SpriteBatch2D.h"

#include "engine/math/SpaceMath.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Image quads grow by this many pixels on each side so the anti-aliased edge has pixels to fade in,
// whatever the quad's position and rotation; the shader masks the margin out.
constexpr float kEdgeMargin = 1.0f;

float Flags(const Quad2D& q, bool textured) {
    int flags = static_cast<int>(q.fill) + 4 * static_cast<int>(q.fillOrigin) + (q.fillClockwise ? 16 : 0) +
                (q.kind == QuadKind2D::Glyph ? 32 : 0) + (textured ? 0 : 64);
    return static_cast<float>(flags);
}

} // namespace

void SpriteBatch2D::Build(const DrawList2D& list, glm::vec2 viewSize) {
    vertices.clear();
    runs.clear();
    quadCount = 0;
    for (const Quad2D& q : list.quads) {
        if (q.size.x <= 0.0f || q.size.y <= 0.0f) continue;
        if (q.fill != Fill2D::None && q.fillAmount <= 0.0f) continue;
        const int clip = q.clip > 0 && q.clip < static_cast<int>(list.clips.size()) ? q.clip : 0;
        const glm::vec2 clipLo = clip ? list.clips[clip].position : glm::vec2(0.0f);
        const glm::vec2 clipHi = clip ? clipLo + list.clips[clip].size : viewSize;

        const glm::vec2 half = q.size * 0.5f;
        const glm::vec2 centre = q.position + half;
        const bool glyph = q.kind == QuadKind2D::Glyph;
        const glm::vec2 reach = half + (glyph ? 0.0f : kEdgeMargin);
        const float radians = q.rotation * math::kDegToRad;
        const float c = std::cos(radians), s = std::sin(radians);
        // The turned quad's bounding box, to drop quads the clip hides completely.
        const glm::vec2 extent(std::abs(c) * reach.x + std::abs(s) * reach.y,
                               std::abs(s) * reach.x + std::abs(c) * reach.y);
        if (centre.x + extent.x <= clipLo.x || centre.x - extent.x >= clipHi.x ||
            centre.y + extent.y <= clipLo.y || centre.y - extent.y >= clipHi.y)
            continue;

        const int texture =
            q.texture >= 0 && q.texture < static_cast<int>(list.textures.size()) ? q.texture : -1;
        // A quad without a texture ignores the one bound (its flag tells the shader), so it joins any run of
        // its clip, and a run of such quads takes the texture of the first textured quad that follows.
        const bool joins = !runs.empty() && runs.back().clip == clip &&
                           (texture < 0 || runs.back().texture == texture || runs.back().texture < 0);
        if (!joins) runs.push_back({texture, clip, quadCount, 0});
        if (texture >= 0) runs.back().texture = texture;
        ++runs.back().quadCount;
        ++quadCount;

        glm::vec4 params(glyph ? q.glyphSpread : std::clamp(q.cornerRadius, 0.0f, std::min(half.x, half.y)),
                         std::max(q.outlineWidth, 0.0f), std::clamp(q.fillAmount, 0.0f, 1.0f),
                         Flags(q, texture >= 0));
        // Corners in the quad's frame (y down), then turned clockwise on screen and placed.
        const glm::vec2 corners[4] = {
            {-reach.x, -reach.y}, {reach.x, -reach.y}, {-reach.x, reach.y}, {reach.x, reach.y}};
        for (const glm::vec2& local : corners) {
            Vertex2D& v = vertices.emplace_back();
            v.position = centre + glm::vec2(local.x * c - local.y * s, local.x * s + local.y * c);
            // Texture v runs up while the quad's y runs down.
            const glm::vec2 t((local.x + half.x) / q.size.x, (half.y - local.y) / q.size.y);
            v.uv = q.uvMin + t * (q.uvMax - q.uvMin);
            v.color = q.color;
            v.local = local;
            v.halfSize = half;
            v.params = params;
            v.outlineColor = q.outlineColor;
        }
    }
}

} // namespace engine
