// What the 2D pass draws this frame: plain records the UI layer fills, drawn by the Renderer after every 3D
// camera and before the frame is shown, in the order given (later quads cover earlier ones).
//
// Coordinates are pixels of the letterboxed view (Renderer::View() gives its size), origin at its top left,
// y down. Each Quad2D is a rectangle at `position` (its top-left corner) of `size`, turned `rotation`
// degrees clockwise about its centre, tinted `color` and optionally:
//   texture       an index into `textures` (-1: a plain colour), sampled over uvMin..uvMax (texture
//                 coordinates, origin at the texture's lower left, so the defaults show it upright)
//   cornerRadius  rounded corners in pixels with an anti-aliased edge (also masks a texture)
//   outline       a band of outlineWidth pixels in outlineColor inside the edge (glyphs: around the glyph)
//   fill          Horizontal, Vertical or Radial (360 degrees) reveal of fillAmount 0..1 from fillOrigin,
//                 radial fills turning clockwise or not; computed per pixel from the quad's own frame
//   clip          an index into `clips` (0: the whole view); PushClip/PopClip set it for later quads
//   kind Glyph    the texture is a font's distance-field atlas (AddText makes these)
// Consecutive quads with the same texture and clip are drawn in one call (plain quads fit into any run),
// so keep quads of one atlas together where the drawing order allows. Clear() keeps the vectors' storage for
// the next frame.
#pragma once

#include "engine/render/TextLayout.h"

#include <glm/glm.hpp>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Font;
class Texture;

enum class Fill2D { None, Horizontal, Vertical, Radial };
// Horizontal fills grow from Left or Right, vertical ones from Bottom or Top; a radial fill starts at the
// edge in that direction from the centre.
enum class FillOrigin2D { Left, Right, Bottom, Top };
enum class QuadKind2D { Image, Glyph };

struct Quad2D {
    glm::vec2 position{0.0f}; // top-left corner, view pixels
    glm::vec2 size{0.0f};
    float rotation = 0.0f; // degrees, clockwise on screen, about the centre
    glm::vec4 color{1.0f};
    int texture = -1;
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
    float cornerRadius = 0.0f; // pixels; at most half the shorter side
    float outlineWidth = 0.0f; // pixels
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    Fill2D fill = Fill2D::None;
    FillOrigin2D fillOrigin = FillOrigin2D::Left;
    bool fillClockwise = true;
    float fillAmount = 1.0f; // 0..1
    QuadKind2D kind = QuadKind2D::Image;
    float glyphSpread = 0.0f; // Glyph: distance-field units per view pixel (AddText sets it)
    int clip = 0;
};

struct ClipRect2D {
    glm::vec2 position{0.0f}; // top-left, view pixels
    glm::vec2 size{0.0f};
};

// How AddText paints glyphs.
struct TextLook {
    glm::vec4 color{1.0f};
    float outlineWidth = 0.0f; // pixels around each glyph (limited by the font's baked padding)
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
};

class DrawList2D {
public:
    DrawList2D();

    std::vector<Quad2D> quads;
    std::vector<std::shared_ptr<Texture>> textures;
    std::vector<ClipRect2D> clips; // clips[0] is the whole view

    // Empties the list; storage is kept.
    void Clear();

    // The index of `texture` in `textures`, added on first use; -1 for null.
    int TextureIndex(const std::shared_ptr<Texture>& texture);

    // Appends a quad, giving it the current clip.
    Quad2D& Add(const Quad2D& quad);
    Quad2D& AddRect(glm::vec2 position, glm::vec2 size, glm::vec4 color, float cornerRadius = 0.0f);
    Quad2D& AddImage(const std::shared_ptr<Texture>& texture, glm::vec2 position, glm::vec2 size,
                     glm::vec4 color = glm::vec4(1.0f));

    // Later quads are clipped to this rectangle intersected with the current clip, until PopClip.
    void PushClip(glm::vec2 position, glm::vec2 size);
    void PopClip();
    int CurrentClip() const { return clipStack.empty() ? 0 : clipStack.back(); }

    // Glyph quads of a laid-out text whose box has its top-left corner at `origin`.
    void AddText(const Font& font, const TextLayout& layout, glm::vec2 origin, const TextLook& look);
    // Lays out `text` (UTF-8) and adds it; the layout's storage is kept for the next call.
    void AddText(const Font& font, std::string_view text, const TextSettings& settings, glm::vec2 origin,
                 const TextLook& look);

private:
    std::vector<int> clipStack;
    TextLayout scratch;
};

} // namespace engine
