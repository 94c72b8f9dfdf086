#include "engine/uirender/UIRenderPass.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UIDrawList.h"

#include "engine/gl/GlApi.h"
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fmt/format.h>
#include <memory>
#include <optional>

namespace engine {

namespace {

static_assert(Font::EDGE_VALUE == DISTANCE_FIELD_EDGE, "the UI's distance-field edge is the font atlas's");
static_assert(sizeof(UIVertex) == 20 * sizeof(float), "UIVertex is uploaded as it lies in memory");

const std::string CANVAS_VERTEX = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aHalfSize;
layout(location = 5) in float aCornerRadius;
layout(location = 6) in float aShade;
layout(location = 7) in vec4 aRadial;
layout(location = 8) in float aGrow;
layout(location = 9) in float aUnitsPerPixel;

uniform vec2 uScreenSize;
uniform float uScreenPerViewPixel; // UI screen pixels per drawn pixel

out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec2 vHalfSize;
flat out float vCornerRadius;
flat out float vShade;
flat out vec4 vRadial;
flat out float vGrow;
flat out float vUnitsPerPixel;

void main() {
    // Screen pixels, origin top left, to clip space over the whole view.
    gl_Position = vec4(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vHalfSize = aHalfSize;
    vCornerRadius = aCornerRadius;
    vShade = aShade;
    vRadial = aRadial;
    vGrow = aGrow;
    vUnitsPerPixel = aUnitsPerPixel * uScreenPerViewPixel;
}
)";

// Shades: 0 solid, 1 sprite, 2 glyph (coverage in the first channel), 3 glyph from a distance field (alpha).
const std::string CANVAS_FRAGMENT = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec2 vHalfSize;
flat in float vCornerRadius;
flat in float vShade;
flat in vec4 vRadial;
flat in float vGrow;
out vec4 fragColor;

uniform sampler2D uTexture;

const float TAU = 6.28318530718;
const float EDGE = 128.0 / 255.0;
// The lowest edge a grown glyph may have: the field reaches 0 at the baked padding, and an edge there would
// fill the glyph's whole box.
const float LOWEST_EDGE = 0.05;

// Signed distance to a rounded box's edge, in the box's units: negative inside.
float RoundedBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

flat in float vUnitsPerPixel; // how many of the shape's units one drawn pixel spans

void main() {
    // A software rasteriser runs every branch of a shader, masked, so each look is a program of its own
    // (TEXT; RADIAL; PLAIN for square shapes; none of them for rounded ones) that runs only its own code.
    // The derivatives of the distance field sit in a branch on a flat input, which every pixel of a
    // primitive, and so of each 2x2 block, takes alike.
    vec4 texel = texture(uTexture, vUv);
    vec4 color = vColor;
#ifdef TEXT
    if (int(vShade + 0.5) == 2) {
        color.a *= texel.r;
    } else {
        // About one screen pixel across the edge, however large the glyph is drawn. Growing moves the edge by
        // shape units, turned into distance by the ratio of the two derivatives.
        float fieldPerPixel = length(vec2(dFdx(texel.a), dFdy(texel.a)));
        float w = max(0.7 * fieldPerPixel, 1e-4);
        float edge = vGrow != 0.0 ? max(EDGE - vGrow * fieldPerPixel / vUnitsPerPixel, LOWEST_EDGE) : EDGE;
        color.a *= smoothstep(edge - w, edge + w, texel.a);
    }
#else
    if (int(vShade + 0.5) == 1) color *= texel;
#ifndef PLAIN
    if (vCornerRadius > 0.0) {
        float d = RoundedBox(vLocal, vHalfSize, vCornerRadius) / vUnitsPerPixel;
        color.a *= clamp(0.5 - d, 0.0, 1.0);
    }
#endif
#endif
#ifdef RADIAL
    if (vRadial.x > 0.5) {
        // The angle swept from the start direction in the fill's sense, counted so that the middle of the
        // empty sector separates "before the start" (negative) from "past the end".
        float limit = vRadial.y * TAU;
        float swept = mod(vRadial.w > 0.0 ? vRadial.z - atan(vLocal.y, vLocal.x) : atan(vLocal.y, vLocal.x) - vRadial.z, TAU);
        if (swept > 0.5 * (limit + TAU)) swept -= TAU;
        float radius = length(vLocal) / vUnitsPerPixel;
        color.a *= clamp(min(swept, limit - swept) * radius + 0.5, 0.0, 1.0);
    }
#endif
    fragColor = color;
}
)";

// What the cover, a plain opaque quad over the whole screen, draws; a clear costs a fraction of blending it.
void ClearToCover(GlDevice& device, const PixelRect& view, const UIScreenCover& cover) {
    glEnable(GL_SCISSOR_TEST);
    device.SetScissor(view);
    glClearColor(cover.color.r, cover.color.g, cover.color.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// A pixel belongs to the clip when its centre does; GL counts rows from the bottom of the drawable.
PixelRect ClipToView(const Bounds2& clip, const PixelRect& view, glm::vec2 toView) {
    // Rounding an edge to the nearest integer is what applies the pixel-centre rule: an edge at
    // 10.4 becomes 10 and keeps the pixel centred at 10.5, an edge at 10.6 becomes 11 and drops
    // it. Two clips sharing an edge round it alike, so they neither overlap nor leave a gap.
    const auto edge = [](float v, float scale) { return static_cast<int>(std::lround(v * scale)); };
    const int x0 = std::clamp(edge(clip.min.x, toView.x), 0, view.width);
    // Using x0 as the lower bound keeps the width from going negative. In an 800 wide view a clip
    // from 900 to 950 gives 800 for both edges, a width of 0, and DrawOverlay skips the run.
    const int x1 = std::clamp(edge(clip.max.x, toView.x), x0, view.width);
    const int y0 = std::clamp(edge(clip.min.y, toView.y), 0, view.height);
    const int y1 = std::clamp(edge(clip.max.y, toView.y), y0, view.height);
    // The bottom edge y1 becomes the GL origin of the rectangle. With a view at (0, 60) of 800x600
    // and a clip from (10, 20) to (110, 70) at scale 1, the result is x 10, y 60 + 600 - 70 = 590,
    // size 100x50.
    return {view.x + x0, view.y + view.height - y1, x1 - x0, y1 - y0};
}

} // namespace

namespace {

// Each look's program: its name and the define that picks its code out of the one fragment source.
struct LookProgram {
    UILook look;
    const char* name;
    const char* define;
};
constexpr LookProgram LOOK_PROGRAMS[] = {
    {UILook::Shapes, UIRenderPass::SHADER_NAME, ""},
    {UILook::Text, UIRenderPass::TEXT_SHADER_NAME, "#define TEXT\n"},
    {UILook::Radial, UIRenderPass::RADIAL_SHADER_NAME, "#define RADIAL\n"},
    {UILook::Plain, UIRenderPass::PLAIN_SHADER_NAME, "#define PLAIN\n"},
};

const LookProgram& ProgramOf(UILook look) {
    for (const LookProgram& program : LOOK_PROGRAMS)
        if (program.look == look) return program;
    return LOOK_PROGRAMS[0];
}

} // namespace

ShaderSource UIRenderPass::CanvasShader(UILook look) {
    const LookProgram& program = ProgramOf(look);
    return {program.name, CANVAS_VERTEX, program.define + CANVAS_FRAGMENT, {}};
}

const char* UIRenderPass::ShaderName(UILook look) {
    return ProgramOf(look).name;
}

// If a pass is already present, the router and renderer passed in are ignored and the hooks are
// not added a second time.
UIRenderPass& UIRenderPass::Install(Engine& engine, PointerRouter& router, Renderer& renderer) {
    if (auto* existing = engine.GetSystem<UIRenderPass>()) return *existing;
    return engine.AddSystem(std::make_unique<UIRenderPass>(router, renderer));
}

UIRenderPass::UIRenderPass(PointerRouter& pointerRouter, Renderer& targetRenderer)
    : router(&pointerRouter), renderer(&targetRenderer) {
    for (const LookProgram& program : LOOK_PROGRAMS)
        renderer->Shaders().Register(CanvasShader(program.look));
    renderer->AddOverlayStage(*this);
    router->SetFontMetrics(&fonts);
    router->SetSpriteAtlas(&sprites);
}

void UIRenderPass::Shutdown(Engine&) {
    if (renderer) renderer->RemoveOverlayStage(*this);
    if (router) {
        // Font metrics that someone else has set since then are left alone.
        if (&router->GetFontMetrics() == &fonts) router->SetFontMetrics(nullptr);
        router->SetSpriteAtlas(nullptr);
    }
    // The engine shuts its systems down while the window's context is still current.
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ibo) glDeleteBuffers(1, &ibo);
    vao = vbo = ibo = 0;
    // With the router gone, a late DrawOverlay returns before touching GL, and a second Shutdown
    // finds nothing to release.
    router = nullptr;
    renderer = nullptr;
}

void UIRenderPass::ContextReplaced() {
    vao = vbo = ibo = 0;
    vertexCapacity = indexCapacity = 0;
    readiedLooks = 0;
}

Shader* UIRenderPass::NextLookToReady(GlDevice& device) {
    for (const LookProgram& program : LOOK_PROGRAMS) {
        if (LookReadied(program.look)) continue;
        readiedLooks |= LookBit(program.look);
        Shader* shader = device.GetShader(program.name);
        if (shader && shader->IsValid()) return shader;
    }
    return nullptr;
}

void UIRenderPass::CreateBuffers(GlDevice& device) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    device.BindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    const auto attribute = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, offsetof(UIVertex, position));
    attribute(1, 2, offsetof(UIVertex, uv));
    attribute(2, 4, offsetof(UIVertex, color));
    attribute(3, 2, offsetof(UIVertex, local));
    attribute(4, 2, offsetof(UIVertex, halfSize));
    attribute(5, 1, offsetof(UIVertex, cornerRadius));
    attribute(6, 1, offsetof(UIVertex, shade));
    attribute(7, 4, offsetof(UIVertex, radial));
    attribute(8, 1, offsetof(UIVertex, grow));
    attribute(9, 1, offsetof(UIVertex, unitsPerPixel));
}

void UIRenderPass::Upload(const UIDrawList& list) {
    // Written in place into the same storage every frame (GL orders the write after last frame's draws from
    // it), which is only re-created, at twice the size, when the list outgrows it: a steady UI makes no new
    // buffer storage, in the driver or anywhere else.
    const auto fill = [](GLenum target, std::size_t& capacity, std::size_t bytes, const void* data) {
        if (bytes > capacity) {
            capacity = std::max(bytes, capacity * 2);
            glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    };
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    fill(GL_ARRAY_BUFFER, vertexCapacity, list.vertices.size() * sizeof(UIVertex), list.vertices.data());
    fill(GL_ELEMENT_ARRAY_BUFFER, indexCapacity, list.indices.size() * sizeof(std::uint32_t),
         list.indices.data());
}

bool UIRenderPass::HidesWorld() const {
    return router && !shapesProgramMissing && router->DrawList().cover.has_value();
}

// The reference points into the table, whose vector may reallocate when a texture is added, so use
// it at once. Id 0 means no texture and passes without a warning.
const std::shared_ptr<Texture>& UIRenderPass::TextureFor(int id) {
    const std::shared_ptr<Texture>& texture = textures.Find(id);
    if (id != 0 && !texture &&
        std::find(reportedTextures.begin(), reportedTextures.end(), id) == reportedTextures.end()) {
        reportedTextures.push_back(id);
        Log::Warning(fmt::format("UI pass: texture {} is not in the UI texture table; its run is drawn plain "
                                 "white (reported once)",
                                 id));
    }
    return texture;
}

void UIRenderPass::DrawOverlay(GlDevice& device, const PixelRect& view) {
    last = {};
    if (!router) return;
    const UIDrawList& list = router->DrawList();
    if (list.runs.empty() || list.vertices.empty() || list.indices.empty()) return;
    // A shader that fails to build is logged once by the device: without the shapes program the UI is left
    // undrawn, and a look whose own program failed is not drawn either.
    const bool worldLeftOut = HidesWorld();
    Shader* plain = device.GetShader(SHADER_NAME);
    shapesProgramMissing = !plain || !plain->IsValid();
    if (shapesProgramMissing || !device.Begin2D(view, *plain)) {
        // Had the renderer left the 3D view out for this frame's cover, the cover is still shown, as a clear;
        // from the next frame on the view is drawn, as the UI that would hide it cannot be.
        if (worldLeftOut) ClearToCover(device, view, *list.cover);
        return;
    }
    // Fetched (and so built) on first need: a start's first frame builds only the programs it draws with.
    const auto programFor = [&](UILook look) {
        return look == UILook::Shapes ? plain : device.GetShader(ShaderName(look));
    };
    const glm::vec2 screen = glm::max(list.screenSize, glm::vec2(1.0f));
    // The UI screen normally is the view; a stretched one is taken at its mean scale.
    const glm::vec2 perView = screen / glm::max(glm::vec2(view.width, view.height), glm::vec2(1.0f));
    Shader* current = nullptr;
    const auto use = [&](Shader& shader) {
        if (current == &shader) return;
        if (current) device.Begin2D(view, shader);
        current = &shader;
        glUniform2f(shader.Location("uScreenSize"), screen.x, screen.y);
        glUniform1f(shader.Location("uScreenPerViewPixel"), std::sqrt(0.5f * glm::dot(perView, perView)));
        glUniform1i(shader.Location("uTexture"), 0);
    };
    use(*plain);
    if (!vao) CreateBuffers(device);
    device.BindVertexArray(vao);
    Upload(list);

    // The UI screen should be the view; should they differ, the UI is stretched over the view, clips too.
    const glm::vec2 toView = glm::vec2(view.width, view.height) / screen;
    const std::size_t indexCount = list.indices.size();
    last.runs = static_cast<int>(list.runs.size());
    last.quads = static_cast<int>(list.QuadCount());
    // A backdrop over the whole screen hides everything drawn before it (the renderer has left out the 3D
    // view too): it becomes a clear, and only what lies on top of it is drawn.
    std::uint32_t drawnFrom = 0;
    if (list.cover) {
        ClearToCover(device, view, *list.cover);
        drawnFrom = list.cover->firstIndex + 6;
    }
    for (UIDrawRun run : list.runs) {
        if (run.firstIndex < drawnFrom) {
            const std::uint32_t hidden = std::min(run.indexCount, drawnFrom - run.firstIndex);
            run.firstIndex += hidden;
            run.indexCount -= hidden;
        }
        if (run.indexCount == 0 || run.firstIndex >= indexCount ||
            run.indexCount > indexCount - run.firstIndex)
            continue;
        const PixelRect scissor = run.clipped ? ClipToView(run.clip, view, toView) : view;
        if (scissor.width <= 0 || scissor.height <= 0) continue;
        Shader* program = programFor(run.look);
        if (!program || !program->IsValid()) continue;
        use(*program);
        device.SetScissor(scissor);
        device.BindTexture(TextureFor(run.texture));
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::size_t>(run.firstIndex) * sizeof(std::uint32_t)));
        ++last.drawCalls;
        readiedLooks |= LookBit(run.look);
    }
    if (Shader* unready = renderer->ShadersPending() ? nullptr : NextLookToReady(device)) {
        use(*unready);
        // Any quad serves: the empty scissor box keeps every pixel as it is, yet the driver sees the draw.
        device.SetScissor({view.x, view.y, 0, 0});
        device.BindTexture(nullptr);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    }
}

} // namespace engine
