/*
 * Turns laid-out UI elements into vertices, indices and draw runs. Build walks the layout's nodes
 * and sets the clip and the pixel mapping for each, then DrawImage and DrawText describe quads in
 * the element's own frame, and AddQuad maps them to pixels, appends them and extends the last run
 * or opens a new one. These methods share the list, metrics, atlas and clips that Build stores
 * first, so they work only during a Build call. The layout must be up to date beforehand, since
 * texts are drawn at the size their last fit resolved.
 */
#include "engine/ui/UIBatch.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIRect.h"

#include <algorithm>
#include <fmt/format.h>
#include <glm/gtc/constants.hpp>

namespace engine {

void UIBatch::Build(const UILayout& layout, const FontMetrics& fontMetrics, const SpriteAtlas* spriteAtlas,
                    glm::vec2 screenSize, UIDrawList& out) {
    out.Clear();
    out.screenSize = screenSize;
    list = &out;
    metrics = &fontMetrics;
    atlas = spriteAtlas;
    clips = &layout.Clips();
    runClip = -2;
    for (const UINode& node : layout.Nodes()) {
        UIRect* rect = node.rect;
        if (!rect || !node.canvas || node.alpha <= 0.0f) continue;
        // The node list was made before this call, so an element may have been destroyed or
        // switched off since.
        if (rect->IsDestroyed() || !rect->Object().ActiveInHierarchy()) continue;
        clip = node.clip;
        // A negative clip means the element is not masked.
        if (clip >= 0 && !(*clips)[clip].Overlaps(rect->ScreenRect())) continue;
        // The element's frame to canvas space, then canvas units to pixels with y turned downwards.
        const glm::mat4& m = rect->WorldMatrix();
        const float s = node.canvas->ScaleFactor();
        const float height = node.canvas->ScreenSize().y;
        // The columns of m are the element's axes and its origin. Example: with scale 2, a screen
        // 1000 high and an unrotated element at (10, 20), the offset is (20, 960), and the point
        // (0, 5) above the origin lands at y = 950.
        map.x = {s * m[0][0], -s * m[0][1]};
        map.y = {s * m[1][0], -s * m[1][1]};
        map.offset = {s * m[3][0], height - s * m[3][1]};
        if (node.image && node.image->IsActiveAndEnabled()) DrawImage(*node.image, node);
        if (node.text && node.text->IsActiveAndEnabled()) DrawText(*node.text, node);
    }
    // The caller owns `out`, so the pointer to it is dropped here.
    list = nullptr;
}

// An image without a sprite, without an atlas or with an unknown sprite name keeps the quad's
// defaults, a solid shade and texture 0. Fills change only `part`; `shape` stays whole, so texture
// coordinates and rounded corners still follow the full rectangle.
void UIBatch::DrawImage(Image& image, const UINode& node) {
    glm::vec4 color = image.color * image.tint;
    color.a *= node.alpha;
    if (color.a <= 0.0f) return;
    const Bounds2& shape = node.rect->LocalRect();
    if (shape.IsEmpty()) return;

    Quad quad;
    quad.shape = quad.part = shape;
    quad.color = color;
    if (!image.sprite.empty() && atlas) {
        // The lookup is kept in the image and repeated only when the atlas or the name changes. A
        // failed one is kept as well, so the warning is not logged every frame.
        if (!image.resolvedOnce || image.resolvedAtlas != atlas || image.resolvedName != image.sprite) {
            image.resolvedOnce = true;
            image.resolvedAtlas = atlas;
            image.resolvedName = image.sprite;
            image.resolvedFound = atlas->FindSprite(image.sprite, image.resolvedFrame);
            if (!image.resolvedFound)
                Log::Warning(
                    fmt::format("UI image '{}' names the sprite '{}', which the atlas does not have; it "
                                "draws as a plain rectangle.",
                                image.Object().name, image.sprite));
        }
        if (image.resolvedFound) {
            quad.shade = UIShade::Sprite;
            quad.texture = image.resolvedFrame.texture;
            quad.uv = image.resolvedFrame.uv;
        }
    }
    const glm::vec2 half = shape.Size() * 0.5f;
    // A radius beyond half the shorter side would make the corners overlap: a 100 by 40 shape
    // allows at most 20.
    quad.cornerRadius = std::clamp(image.cornerRadius, 0.0f, std::min(half.x, half.y));

    const float amount = image.FillAmount();
    const bool fromStart = image.fillOrigin == Image::FillOrigin::Start;
    switch (image.fillMethod) {
    case Image::FillMethod::None:
        break;
    case Image::FillMethod::Horizontal:
    case Image::FillMethod::Vertical: {
        if (amount <= 0.0f) return;
        const int axis = image.fillMethod == Image::FillMethod::Horizontal ? 0 : 1;
        // Example: a quarter fill from the start of a shape 200 wide, running from -100 to 100,
        // has length 50 and ends at -50. AddQuad then gives its right edge u at a quarter of the
        // sprite, so the sprite is cut, not squeezed.
        const float length = shape.Size()[axis] * amount;
        if (fromStart)
            quad.part.max[axis] = shape.min[axis] + length;
        else
            quad.part.min[axis] = shape.max[axis] - length;
        break;
    }
    case Image::FillMethod::Radial:
        if (amount <= 0.0f) return;
        // A full circle leaves `radial` at zero and draws as an ordinary quad, which can share
        // runs with other plain shapes and count as a screen cover.
        if (amount < 1.0f)
            quad.radial = {1.0f, amount, fromStart ? glm::half_pi<float>() : -glm::half_pi<float>(),
                           image.fillClockwise ? 1.0f : -1.0f};
        break;
    }
    AddQuad(quad);
}

// Lays out the lines in the element's frame, y upwards, and emits their glyphs once for the
// outline and once for the fill. A fully transparent fill still draws its outline.
void UIBatch::DrawText(Text& text, const UINode& node) {
    if (text.text.empty()) return;
    glm::vec4 color = text.color;
    color.a *= node.alpha;
    glm::vec4 outline = text.outlineColor;
    outline.a *= node.alpha;
    const bool outlined = text.outlineWidth > 0.0f && outline.a > 0.0f;
    if (color.a <= 0.0f && !outlined) return;

    // Has to come before BreakLines and LinesHeight, which read the font id this call refreshes.
    const int font = text.FontId(*metrics);
    const float size = text.ResolvedSize();
    // Written as a negation so that a NaN size is turned away too.
    if (!(size > 0.0f)) return;
    const Bounds2& box = node.rect->LocalRect();
    text.BreakLines(*metrics, size, box.Size().x, lines);
    const float pitch = metrics->LineHeight(font, size) * text.lineSpacing;
    const float ascent = metrics->Ascent(font, size);
    const float height = text.LinesHeight(*metrics, size, lines.size());
    const glm::vec2 align = AlignmentFraction(text.alignment);
    // align.y is 1 for the top and 0 for the bottom of the box. A text 40 high in a box of 100
    // starts 60 below the top at 0 and 30 below it at 0.5. A text 140 high at 0.5 starts 20 above
    // the top and overflows evenly.
    const float top = box.max.y - (box.Size().y - height) * (1.0f - align.y);

    const auto forEachGlyph = [&](auto&& emit) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const TextLine& line = lines[i];
            const float baseline = top - ascent - pitch * static_cast<float>(i);
            // line.width leaves trailing spaces out, so they do not push centred or right-aligned
            // lines aside.
            float pen = box.min.x + (box.Size().x - line.width) * align.x;
            std::size_t pos = line.begin;
            char32_t previous = 0;
            while (pos < line.end) {
                const char32_t cp = Text::DecodeUtf8(text.text, pos);
                if (previous) pen += metrics->Kerning(font, previous, cp, size);
                previous = cp;
                const GlyphInfo glyph = metrics->Glyph(font, cp, size);
                // Glyphs with nothing to draw still move the pen and take part in kerning.
                if (glyph.visible)
                    emit(glyph, Bounds2{{pen + glyph.min.x, baseline + glyph.min.y},
                                        {pen + glyph.max.x, baseline + glyph.max.y}});
                pen += glyph.advance;
            }
        }
    };
    const auto glyphQuad = [](const GlyphInfo& glyph, const Bounds2& at, glm::vec4 tint) {
        Quad quad;
        quad.part = quad.shape = at;
        quad.uv = glyph.uv;
        quad.color = tint;
        quad.texture = glyph.texture;
        // A glyph without a texture is drawn as a solid block of its own size.
        quad.shade = !glyph.texture        ? UIShade::Solid
                     : glyph.distanceField ? UIShade::DistanceGlyph
                                           : UIShade::Glyph;
        return quad;
    };
    if (outlined) {
        // The outline goes under the whole text first, so no part of it covers a neighbouring glyph. A
        // distance-field glyph grows its own edge (one copy, and a fading text keeps an even rim); other
        // glyphs make it from eight shifted copies.
        static constexpr glm::vec2 DIRECTIONS[8] = {
            {1, 0},  {0.7071f, 0.7071f},   {0, 1},  {-0.7071f, 0.7071f},
            {-1, 0}, {-0.7071f, -0.7071f}, {0, -1}, {0.7071f, -0.7071f}};
        forEachGlyph([&](const GlyphInfo& glyph, const Bounds2& at) {
            if (glyph.distanceField && glyph.texture) {
                // The corners stay those of the plain glyph; the outline width travels in the
                // vertices as `grow`.
                Quad grown = glyphQuad(glyph, at, outline);
                grown.grow = text.outlineWidth;
                AddQuad(grown);
                return;
            }
            // The diagonal directions have length 1 like the straight ones, so the copies lie
            // evenly on a circle: a width of 2 shifts them by about (1.41, 1.41).
            for (const glm::vec2 d : DIRECTIONS) {
                const glm::vec2 shift = d * text.outlineWidth;
                AddQuad(glyphQuad(glyph, Bounds2{at.min + shift, at.max + shift}, outline));
            }
        });
    }
    if (color.a > 0.0f)
        forEachGlyph(
            [&](const GlyphInfo& glyph, const Bounds2& at) { AddQuad(glyphQuad(glyph, at, color)); });
}

// Corners run round the quad from min by way of (min.x, max.y) to max and (max.x, min.y). The
// index pattern, the matrices below and CoversScreen all rely on this order.
void UIBatch::AddQuad(const Quad& quad) {
    const Bounds2& p = quad.part;
    const glm::vec2 corners[4] = {p.min, {p.min.x, p.max.y}, p.max, {p.max.x, p.min.y}};
    glm::vec2 pixels[4];
    Bounds2 extent;
    for (int i = 0; i < 4; ++i) {
        pixels[i] = map(corners[i]);
        if (i == 0)
            extent = {pixels[0], pixels[0]};
        else
            extent.Include(pixels[i]);
    }
    // Tested before anything is appended, so a quad outside its mask leaves no trace. One partly
    // inside is kept whole, and its run carries the clip.
    if (clip >= 0 && !(*clips)[clip].Overlaps(extent)) return;

    const auto base = static_cast<std::uint32_t>(list->vertices.size());
    const glm::vec2 shapeSize = quad.shape.Size();
    const glm::vec2 center = quad.shape.Center();
    // The quad maps shape units to pixels affinely; its inverse's columns are how far the shape moves per
    // pixel along x and along y, combined as a screen-space derivative would be.
    const glm::mat2 toPixels(pixels[1] - pixels[0], pixels[3] - pixels[0]);
    // Uses the same pairs of corners as toPixels, so that the product with its inverse takes pixel
    // steps to shape steps. Example: at scale 2 without rotation both columns have length 0.5,
    // their combined length is 0.7071, and the factor 0.7071 brings it back to 0.5 units per
    // pixel.
    const glm::mat2 toShape(corners[1] - corners[0], corners[3] - corners[0]);
    float unitsPerPixel = 1e-6f;
    // A quad flattened to a line or a point has no inverse and keeps the tiny positive value.
    if (std::abs(glm::determinant(toPixels)) > 1e-12f) {
        const glm::mat2 perPixel = toShape * glm::inverse(toPixels);
        unitsPerPixel = std::max(
            0.70710678f * glm::length(glm::vec2(glm::length(perPixel[0]), glm::length(perPixel[1]))), 1e-6f);
    }
    list->vertices.resize(base + 4);
    // Taken after the resize, which may move the vertices.
    UIVertex* written = list->vertices.data() + base;
    for (int i = 0; i < 4; ++i) {
        UIVertex& v = written[i];
        v.position = pixels[i];
        const float fx = shapeSize.x > 0.0f ? (corners[i].x - quad.shape.min.x) / shapeSize.x : 0.0f;
        // v is measured down from the top edge, because uv starts at the sprite's top-left corner
        // while the element's y points up.
        const float fy = shapeSize.y > 0.0f ? (quad.shape.max.y - corners[i].y) / shapeSize.y : 0.0f;
        v.uv = {quad.uv.x + (quad.uv.z - quad.uv.x) * fx, quad.uv.y + (quad.uv.w - quad.uv.y) * fy};
        v.color = quad.color;
        v.local = corners[i] - center;
        v.halfSize = shapeSize * 0.5f;
        v.cornerRadius = quad.cornerRadius;
        v.shade = static_cast<float>(quad.shade);
        v.radial = quad.radial;
        v.grow = quad.grow;
        v.unitsPerPixel = unitsPerPixel;
    }
    static constexpr std::uint32_t PATTERN[6] = {0, 1, 2, 0, 2, 3};
    // Also marks where a screen-covering quad begins; a later cover replaces an earlier one, as it
    // is drawn on top.
    const std::size_t firstIndex = list->indices.size();
    list->indices.resize(firstIndex + 6);
    for (std::size_t k = 0; k < 6; ++k)
        list->indices[firstIndex + k] = base + PATTERN[k];
    // Most quads are far smaller than the screen: their extent rules them out before any other test.
    if (extent.min.x <= 0.0f && extent.min.y <= 0.0f && extent.max.x >= list->screenSize.x &&
        extent.max.y >= list->screenSize.y && CoversScreen(quad, pixels))
        list->cover = UIScreenCover{static_cast<std::uint32_t>(firstIndex), quad.color};

    auto& runs = list->runs;
    // The order of the tests matters: a radial fill counts as Radial even with rounded corners.
    const UILook look = quad.radial.x > 0.5f ? UILook::Radial
                        : quad.shade == UIShade::Glyph || quad.shade == UIShade::DistanceGlyph ? UILook::Text
                        : quad.cornerRadius > 0.0f ? UILook::Shapes
                                                   : UILook::Plain;
    // Only the last run can grow, since joining an earlier one would change the draw order.
    const bool sameClip = !runs.empty() && runClip == clip && runs.back().look == look;
    // Example with equal clip and look: quads with textures 0, 5, 0 and 7 make two runs. The first
    // run starts without a texture, takes on 5 and also holds the third quad; 7 opens the second.
    if (sameClip && (quad.texture == 0 || runs.back().texture == 0 || runs.back().texture == quad.texture)) {
        if (quad.texture != 0) runs.back().texture = quad.texture;
        runs.back().indexCount += 6;
        return;
    }
    UIDrawRun run;
    run.texture = quad.texture;
    run.look = look;
    run.clipped = clip >= 0;
    if (run.clipped) run.clip = (*clips)[clip];
    run.firstIndex = static_cast<std::uint32_t>(list->indices.size() - 6);
    run.indexCount = 6;
    runs.push_back(run);
    runClip = clip;
}

bool UIBatch::CoversScreen(const Quad& quad, const glm::vec2 (&pixels)[4]) const {
    // Rules out whatever could let something behind show through: textures, transparency, rounded
    // corners, radial fills and cut fills.
    if (quad.shade != UIShade::Solid || quad.texture != 0 || quad.color.a < 1.0f ||
        quad.cornerRadius > 0.0f || quad.radial.x > 0.5f || quad.part != quad.shape)
        return false;
    const Bounds2 screen{{0.0f, 0.0f}, list->screenSize};
    // A mask that cuts off part of the screen leaves that part uncovered.
    if (clip >= 0 && (*clips)[clip].Intersect(screen) != screen) return false;
    // The screen lies inside the (convex) quad when each of its corners is on the inner side of every edge,
    // whichever way round the quad's corners go and however it is turned.
    const glm::vec2 corners[4] = {
        screen.min, {screen.min.x, screen.max.y}, screen.max, {screen.max.x, screen.min.y}};
    float sense = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 from = pixels[i];
        const glm::vec2 edge = pixels[(i + 1) % 4] - from;
        for (const glm::vec2 corner : corners) {
            const glm::vec2 to = corner - from;
            // The sign of this cross product tells on which side of the edge the corner lies. Zero
            // means on the edge's line, which is allowed, as a quad of exactly the screen's size
            // has the screen's corners on its edges.
            const float side = edge.x * to.y - edge.y * to.x;
            if (side == 0.0f) continue;
            if (sense == 0.0f) sense = side;
            if ((side > 0.0f) != (sense > 0.0f)) return false;
        }
    }
    // A quad collapsed to a point gives only zeros, so no side was ever found and it covers
    // nothing.
    return sense != 0.0f;
}

} // namespace engine
