// What the UI pass hands the renderer: one vertex and one index buffer holding every canvas, in draw order,
// and the runs to draw them with. Each run is one draw call: bind its texture (0: any texture, the run holds
// only solid shapes), set the scissor when it is clipped, draw indexCount indices from firstIndex as
// triangles with straight (not premultiplied) alpha blending and no face culling. Positions are screen pixels
// with the origin at the top left. One shader serves every shade:
//   Solid   the vertex colour;
//   Sprite  the texture at uv times the colour;
//   Glyph   the colour with its alpha multiplied by the texture's first channel (a font atlas);
//   DistanceGlyph  a glyph from a distance-field atlas: the texture's alpha channel holds the distance to the
//           glyph's edge, 128/255 on the edge (DISTANCE_FIELD_EDGE) and rising inside; the colour's alpha is
//           multiplied by a smoothstep across that value about one screen pixel wide (the width from the
//           distance's screen-space derivative), so glyphs stay crisp at any size and scale. `grow` moves
//           the edge outwards by that much in the shape's units (turned into distance with the ratio of the
//           distance's and `local`'s screen-space derivatives): an outline is one grown copy under the glyph.
// Rounded corners and radial fills are left to the fragment shader: `local` is the fragment's place in the
// shape's own frame (origin at the shape's centre, y up), `halfSize` half the shape's size and `cornerRadius`
// its corner radius, all in the same units (use a screen-space derivative for the soft edge); radius 0 needs
// no test. A radial fill keeps the fragments whose angle, swept from `radial.z` (radians, counter-clockwise
// from +x in the shape's frame) in the fill's direction (clockwise when `radial.w` is +1), is at most
// `radial.y` × 2π; `radial.x` is 1 when a radial fill applies. Linear fills are already cut into the
// geometry.
#pragma once

#include "engine/ui/Bounds2.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace engine {

enum class UIShade : int { Solid = 0, Sprite = 1, Glyph = 2, DistanceGlyph = 3 };

// Which of the UI pass's programs a run's quads need: shapes (solid and sprite, with rounded corners), text
// (the two glyph shades), radial fills (shapes with a share of the turn cut out) or plain shapes (square
// corners, the cheapest).
enum class UILook : int { Shapes = 0, Text = 1, Radial = 2, Plain = 3 };

// The atlas value on a glyph's edge for DistanceGlyph.
inline constexpr float DISTANCE_FIELD_EDGE = 128.0f / 255.0f;

struct UIVertex {
    glm::vec2 position{0.0f}; // screen pixels, origin top left
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f}; // straight alpha; faders already multiplied in
    glm::vec2 local{0.0f};
    glm::vec2 halfSize{0.0f};
    float cornerRadius = 0.0f;
    float shade = 0.0f; // a UIShade value
    glm::vec4 radial{0.0f};
    float grow = 0.0f; // DistanceGlyph: how far the edge moves outwards, in the shape's units
    // How many of the shape's units one screen pixel spans (the same at every point of a quad), for edges
    // about a pixel wide whatever the quad's size: worked out once per quad instead of by every pixel.
    float unitsPerPixel = 1.0f;
};

struct UIDrawRun {
    int texture = 0;
    UILook look = UILook::Shapes; // every quad of a run needs the same program
    bool clipped = false;
    Bounds2 clip; // scissor box in screen pixels, origin top left
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// The last quad of a list that hides the whole screen: a plain opaque fill (a screen's or a dialog's
// backdrop). Nothing drawn before it can show, the 3D view under the UI included.
struct UIScreenCover {
    std::uint32_t firstIndex = 0; // where its six indices start
    glm::vec4 color{0.0f};
};

struct UIDrawList {
    std::vector<UIVertex>
        vertices; // four per quad: bottom left, top left, top right, bottom right of the shape
    std::vector<std::uint32_t> indices;
    std::vector<UIDrawRun> runs;
    glm::vec2 screenSize{0.0f};
    std::optional<UIScreenCover> cover;

    std::size_t QuadCount() const { return vertices.size() / 4; }
    // Keeps the buffers' capacity, so a steady UI builds without allocating.
    void Clear() {
        vertices.clear();
        indices.clear();
        runs.clear();
        cover.reset();
    }
};

} // namespace engine
