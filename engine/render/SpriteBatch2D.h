// Turns a DrawList2D into the vertices of the 2D pass and the runs to draw: consecutive quads with the same
// texture and clip form one run, drawn with one call. Quads without a texture fit into any run of their clip
// (the shader is told to ignore the texture for them), so plain rectangles never break a run of sprites or
// glyphs. Quads that are empty or lie wholly outside their clip
// are dropped here. CPU only: the Renderer hands the result to the GL device, and the headless renderer
// counts the same runs. Storage is kept from frame to frame.
#pragma once

#include "engine/render/DrawList2D.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

// One corner of a 2D quad as the "UI2D" shader receives it.
struct Vertex2D {
    glm::vec2 position{0.0f}; // view pixels, origin top left
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
    glm::vec2 local{0.0f};    // pixels from the quad's centre in its own frame, y down
    glm::vec2 halfSize{0.0f}; // half the quad's size in pixels
    // x: corner radius (glyphs: distance-field units per pixel), y: outline width, z: fill amount,
    // w: packed flags (fill method + 4 * origin + 16 * clockwise + 32 * glyph + 64 * untextured).
    glm::vec4 params{0.0f};
    glm::vec4 outlineColor{0.0f};
};

struct Run2D {
    int texture = -1; // index into the list's textures
    int clip = 0;     // index into the list's clips
    int firstQuad = 0;
    int quadCount = 0;
};

class SpriteBatch2D {
public:
    // `viewSize` bounds the whole-view clip.
    void Build(const DrawList2D& list, glm::vec2 viewSize);

    const std::vector<Vertex2D>& Vertices() const { return vertices; }
    const std::vector<Run2D>& Runs() const { return runs; }
    int QuadCount() const { return quadCount; }

private:
    std::vector<Vertex2D> vertices; // four per quad: top left, top right, bottom left, bottom right
    std::vector<Run2D> runs;
    int quadCount = 0;
};

} // namespace engine
