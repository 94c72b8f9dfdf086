// The drawing half of the UI pass: turns the laid-out elements (UILayout's list, in draw order) into a
// UIDrawList. Images become one quad each (linear fills cut the quad, radial fills and rounded corners are
// shader parameters), texts one quad per visible glyph with the outline under them first (one grown copy of
// each distance-field glyph, eight shifted copies of other glyphs), colours carry the combined fader alpha.
// Consecutive quads share a run while the texture and the clip stay the same; solid shapes fit into any run.
// Elements wholly outside their mask are skipped.
// Owned by PointerRouter; buffers are reused from frame to frame.
#pragma once

#include "engine/ui/Bounds2.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class FontMetrics;
class Image;
class SpriteAtlas;
class UILayout;
struct UINode;

class UIBatch {
public:
    // `atlas` may be null (headless): sprites then draw as solid shapes.
    void Build(const UILayout& layout, const FontMetrics& metrics, const SpriteAtlas* atlas,
               glm::vec2 screenSize, UIDrawList& out);

private:
    // Own frame to screen pixels for the element being drawn.
    struct PixelMap {
        glm::vec2 x{1.0f, 0.0f};
        glm::vec2 y{0.0f, 1.0f};
        glm::vec2 offset{0.0f};
        glm::vec2 operator()(glm::vec2 p) const { return x * p.x + y * p.y + offset; }
    };
    struct Quad {
        Bounds2 part;  // the piece drawn, in the element's frame
        Bounds2 shape; // the whole shape the piece belongs to
        glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
        glm::vec4 color{1.0f};
        glm::vec4 radial{0.0f};
        float cornerRadius = 0.0f;
        float grow = 0.0f;
        UIShade shade = UIShade::Solid;
        int texture = 0;
    };
    void DrawImage(Image& image, const UINode& node);
    void DrawText(Text& text, const UINode& node);
    void AddQuad(const Quad& quad);
    // Whether the quad, drawn at `pixels` (its corners in order round it), is an opaque plain fill over the
    // whole screen.
    bool CoversScreen(const Quad& quad, const glm::vec2 (&pixels)[4]) const;

    std::vector<TextLine> lines;
    UIDrawList* list = nullptr;
    const FontMetrics* metrics = nullptr;
    const SpriteAtlas* atlas = nullptr;
    const std::vector<Bounds2>* clips = nullptr;
    PixelMap map;
    int clip = -1;
    int runClip = -1;
};

} // namespace engine
