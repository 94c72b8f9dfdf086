/*
 * Builds small canvases, runs a frame and checks the draw list the pointer router then holds:
 * vertices, indices, runs split by texture and clip, and the screen cover. The tests share one
 * path: boxes are made under the root, their fields set, `Frames` called, then `DrawList` read, so
 * a change to a field shows in the list after another frame. Canvas units start at the bottom left
 * of a 1080x1920 screen, while vertex positions are pixels from the top left, so y = 100 comes out
 * as 1820. A quad is four vertices and six indices, which is where the fixed index numbers below
 * come from.
 */
#include "engine/ui/Mask.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UIWorld.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

using engine::GroupFader;
using engine::Image;
using engine::UIDrawRun;
using engine::UIShade;
using uitest::UIWorld;

namespace {
// A name-to-frame table in place of a packed atlas, so a test decides which sprites share a
// texture and which names are missing.
class TestAtlas : public engine::SpriteAtlas {
public:
    // The transparent comparator `std::less<>` lets `find` take the `string_view` directly; with
    // the default comparator the lookup below would not compile.
    std::map<std::string, engine::SpriteFrame, std::less<>> sprites;
    // An unknown name returns false and leaves `out` untouched, so the caller has to test the
    // result before using the frame.
    bool FindSprite(std::string_view name, engine::SpriteFrame& out) const override {
        auto it = sprites.find(name);
        if (it == sprites.end()) return false;
        out = it->second;
        return true;
    }
};

// The parts of a run that batching decides. The defaulted comparison lets a test compare a whole
// vector of runs in one expectation, including their order and number.
struct RunShape {
    int texture;
    unsigned quads;
    bool clipped;
    bool operator==(const RunShape&) const = default;
};
// Indices become quads by dividing by 6, two triangles of three indices each: a run of 18 indices
// is reported as 3 quads.
std::vector<RunShape> Shapes(const std::vector<UIDrawRun>& runs) {
    std::vector<RunShape> out;
    for (const UIDrawRun& run : runs)
        out.push_back({run.texture, run.indexCount / 6, run.clipped});
    return out;
}
} // namespace

// The expected runs follow from draw order alone: quads with the same texture are not gathered if
// another texture comes between them, so "a" after "c" opens a new run although texture 1 was used
// before.
TEST(UIBatch, QuadsShareARunUntilTheTextureOrTheClipChanges) {
    UIWorld ui;
    TestAtlas atlas;
    atlas.sprites = {
        {"a", {1, {0, 0, 0.5f, 0.5f}}}, {"b", {1, {0.5f, 0, 1, 0.5f}}}, {"c", {2, {0, 0, 1, 1}}}};
    ui.router.SetSpriteAtlas(&atlas);
    // With "a" and "b" on texture 1 and "c" on texture 2, the six tiles give runs of 3, 2 and 1
    // quads: plain, a, b, then c, plain, then a.
    const char* sprites[] = {"", "a", "b", "c", "", "a"};
    float x = 0;
    for (const char* sprite : sprites) {
        ui.ImageBox(ui.Root(), "Image", {x, 0}, {100, 100}).sprite = sprite;
        x += 100;
    }
    // Two images under a mask clip, then one more after it.
    Image& clipper = ui.ImageBox(ui.Root(), "Clipper", {0, 500}, {300, 300});
    // The clipper's own image is hidden, so it adds no quad, but its rectangle still clips the
    // children.
    clipper.Object().AddComponent<engine::Mask>().showMaskGraphic = false;
    ui.ImageBox(clipper.Object(), "Inside", {0, 0}, {100, 100}).sprite = "a";
    // Spans 250 to 350 across a clipper 300 wide, so part of it shows and it still counts as a
    // quad.
    ui.ImageBox(clipper.Object(), "Partly", {250, 0}, {100, 100}).sprite = "a";
    // Starts at 400, beyond the clipper's right edge at 300, so it is left out of the list.
    ui.ImageBox(clipper.Object(), "Outside", {400, 0}, {100, 100}).sprite = "a";
    // Same texture as the clipped quads before it; the end of the clip is what forces the fifth
    // run.
    ui.ImageBox(ui.Root(), "After", {900, 900}, {100, 100}).sprite = "a";
    ui.Frames(1);

    const auto& list = ui.router.DrawList();
    // The solid first quad takes on the texture of the run it starts; the solid after "c" joins c's run.
    EXPECT_EQ(
        Shapes(list.runs),
        (std::vector<RunShape>{{1, 3, false}, {2, 2, false}, {1, 1, false}, {1, 2, true}, {1, 1, false}}));
    EXPECT_EQ(list.QuadCount(), 9u)
        << "the hidden mask graphic and the image wholly outside it are not drawn";
    // 9 quads of 6 indices each.
    EXPECT_EQ(list.indices.size(), 54u);
    // The three runs before the clipped one hold 3 + 2 + 1 = 6 quads, so it starts at index 36.
    EXPECT_EQ(list.runs[3].firstIndex, 36u);
    // The clipper covers canvas heights 500 to 800; turned to pixels from the top that is 1920 -
    // 800 = 1120 to 1920 - 500 = 1420.
    uitest::ExpectBounds(list.runs[3].clip, {0, 1120}, {300, 1420});
    // Sprite quads carry their atlas coordinates; top-left corner first in uv, bottom-left first in the quad.
    const engine::UIVertex& bottomLeftOfB = list.vertices[8];
    // "b" has the uv box (0.5, 0) to (1, 0.5), top left first. The bottom left corner takes the
    // left u and the lower v, giving (0.5, 0.5).
    EXPECT_EQ(bottomLeftOfB.uv, glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(bottomLeftOfB.position, glm::vec2(200, 1920));
    EXPECT_EQ(bottomLeftOfB.shade, static_cast<float>(UIShade::Sprite));
    EXPECT_EQ(list.vertices[0].shade, static_cast<float>(UIShade::Solid));
}

// The faders multiply down the tree, 0.5 * 0.5 = 0.25, and that product scales the alpha of
// whatever is drawn below them, images and text alike.
TEST(UIBatch, AlphaMultipliesThroughNestedFaders) {
    UIWorld ui;
    engine::UIRect& outer = engine::UIRect::Create(ui.Root(), "Outer");
    outer.FillParent();
    outer.Object().AddComponent<GroupFader>().alpha = 0.5f;
    engine::UIRect& inner = engine::UIRect::Create(outer.Object(), "Inner");
    inner.FillParent();
    GroupFader& innerFader = inner.Object().AddComponent<GroupFader>();
    innerFader.alpha = 0.5f;
    Image& image = ui.ImageBox(inner.Object(), "Image", {0, 0}, {50, 50});
    image.color = {1, 0.5f, 0.25f, 0.8f};
    engine::Text& label =
        engine::UIRect::Create(inner.Object(), "Label").Object().AddComponent<engine::Text>();
    label.text = "A";
    label.color = {1, 1, 1, 1};
    ui.Frames(1);
    const auto& vertices = ui.router.DrawList().vertices;
    ASSERT_EQ(vertices.size(), 8u);
    // 0.8 * 0.25 = 0.2, with red, green and blue unchanged. Scaling by a power of two loses
    // nothing in a float, so an exact comparison holds.
    EXPECT_EQ(vertices[0].color, glm::vec4(1, 0.5f, 0.25f, 0.2f));
    // Vertex 4 is the first corner of the second quad, the label's single glyph.
    EXPECT_FLOAT_EQ(vertices[4].color.a, 0.25f);
    // The rectangle reports the faders' product without the image's own 0.8.
    EXPECT_FLOAT_EQ(image.Object().GetComponent<engine::UIRect>()->EffectiveAlpha(), 0.25f);
    // A fully faded group draws nothing, yet still blocks touches.
    innerFader.alpha = 0.0f;
    ui.Frames(1);
    EXPECT_TRUE(ui.router.DrawList().vertices.empty());
    // The point is in canvas units, inside the image's (0, 0)-(50, 50) box.
    EXPECT_EQ(ui.HitName({25, 25}), "Image");
}

// Straight fills shorten the quad itself, while a radial fill keeps the whole quad and hands its
// amount on in the vertices.
TEST(UIBatch, FillsCutTheQuadOrPassRadialParameters) {
    struct Case {
        const char* name;
        Image::FillMethod method;
        Image::FillOrigin origin;
        float amount;
        glm::vec2 min, max; // drawn piece in canvas units; the image is (100, 100)-(300, 200)
    };
    const Case cases[] = {
        {"left quarter",
         Image::FillMethod::Horizontal,
         Image::FillOrigin::Start,
         0.25f,
         {100, 100},
         {150, 200}},
        {"right half", Image::FillMethod::Horizontal, Image::FillOrigin::End, 0.5f, {200, 100}, {300, 200}},
        {"bottom tenth", Image::FillMethod::Vertical, Image::FillOrigin::Start, 0.1f, {100, 100}, {300, 110}},
        {"radial is whole geometry",
         Image::FillMethod::Radial,
         Image::FillOrigin::Start,
         0.3f,
         {100, 100},
         {300, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so the bar is the single quad in the list and its corners are
        // vertices 0 to 3.
        UIWorld ui;
        Image& image = ui.ImageBox(ui.Root(), "Bar", {100, 100}, {200, 100});
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.SetFillAmount(c.amount);
        image.cornerRadius = 80; // more than half the height: clamped to 50
        ui.Frames(1);
        const auto& vertices = ui.router.DrawList().vertices;
        ASSERT_EQ(vertices.size(), 4u);
        // Bottom left and top right, in pixels.
        EXPECT_EQ(vertices[0].position, UIWorld::Px(c.min));
        EXPECT_EQ(vertices[2].position, UIWorld::Px(c.max));
        // The rounded-corner frame is the whole shape's, whatever piece is drawn.
        EXPECT_EQ(vertices[0].halfSize, glm::vec2(100, 50));
        // Measured from the centre of the whole image, (200, 150). The left quarter starts at
        // (-100, -50) and the right half at (0, -50), so corners are rounded where the full shape
        // has them and not at the cut.
        EXPECT_EQ(vertices[0].local, c.min - glm::vec2(200, 150));
        EXPECT_EQ(vertices[0].cornerRadius, 50.0f);
        const bool radial = c.method == Image::FillMethod::Radial;
        // The second component is the case's fill amount and the third is half of pi; the straight
        // fills leave all four at zero.
        EXPECT_EQ(vertices[0].radial, radial ? glm::vec4(1, 0.3f, 1.5707964f, 1) : glm::vec4(0));
        // An empty fill gives no quad at all, for the radial method as well.
        image.SetFillAmount(0);
        ui.Frames(1);
        EXPECT_TRUE(ui.router.DrawList().vertices.empty());
    }
}

TEST(UIBatch, TextBecomesGlyphQuadsPlacedByAlignment) {
    UIWorld ui;
    engine::UIRect& rect = ui.Box(ui.Root(), "Label", {100, 100}, {200, 100});
    engine::Text& text = rect.Object().AddComponent<engine::Text>();
    text.text = "AB C";
    text.fontSize = 10; // 6 units a character: the line is 24 wide, 12 tall
    text.alignment = engine::Alignment::BottomRight;
    text.outlineWidth = 1;
    text.outlineColor = {0, 0, 0, 1};
    ui.Frames(1);
    const auto& list = ui.router.DrawList();
    // Three visible glyphs, each with eight outline copies first.
    ASSERT_EQ(list.QuadCount(), 27u);
    // All 3 * 8 = 24 outline copies come before the glyphs, so quad 24 is the "A" itself. Outlines
    // placed glyph by glyph would cover the letter drawn before.
    const engine::UIVertex& firstGlyph = list.vertices[24 * 4];
    // The line ends at the right edge (x = 300) and sits on the bottom edge: pen starts at 276, baseline at
    // 100 + 12 - 9 = 103; the stand-in box of "A" spans 0.3..5.7 across and -3..7.2 up from the baseline.
    EXPECT_NEAR(firstGlyph.position.x, 276.3f, 1e-3f);
    EXPECT_NEAR(firstGlyph.position.y, 1920 - 100, 1e-3f);
    EXPECT_EQ(firstGlyph.color, glm::vec4(1));
    EXPECT_EQ(list.vertices[0].color, glm::vec4(0, 0, 0, 1));
    // The outline copies and the glyphs share a texture and a clip, so they do not split the run.
    ASSERT_EQ(list.runs.size(), 1u);
}

TEST(UIBatch, AMissingSpriteWarnsOnceAndDrawsPlain) {
    testsupport::LogCapture logs;
    UIWorld ui;
    TestAtlas atlas;
    ui.router.SetSpriteAtlas(&atlas);
    ui.ImageBox(ui.Root(), "Icon", {0, 0}, {10, 10}).sprite = "missing";
    // Three frames look the sprite up again and again; a warning given per frame would be counted
    // three times.
    ui.Frames(3);
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "sprite 'missing'"), 1);
    EXPECT_EQ(ui.router.DrawList().vertices.front().shade, static_cast<float>(UIShade::Solid));
}

// The cover is a quad that hides all that was drawn before it. It has to be opaque, plain,
// square-cornered and reach over the whole screen, and the cases break these conditions one at a
// time.
TEST(UIBatch, TheLastOpaquePlainFillOverTheWholeScreenIsTheCover) {
    struct Case {
        const char* what;
        glm::vec2 at, size;
        glm::vec4 colour;
        float cornerRadius, turnDegrees;
        bool covers;
    };
    const Case cases[] = {
        {"opaque, exactly the screen", {0, 0}, {1080, 1920}, {0, 0, 1, 1}, 0, 0, true},
        {"opaque, past every edge", {-50, -50}, {1200, 2100}, {0, 0, 1, 1}, 0, 0, true},
        {"translucent", {0, 0}, {1080, 1920}, {0, 0, 1, 0.99f}, 0, 0, false},
        {"a strip short of the top", {0, 0}, {1080, 1900}, {0, 0, 1, 1}, 0, 0, false},
        {"rounded corners", {0, 0}, {1080, 1920}, {0, 0, 1, 1}, 40, 0, false},
        {"turned, corners of the screen left out", {0, 0}, {1080, 1920}, {0, 0, 1, 1}, 0, 10, false},
        {"turned, large enough to cover", {-2500, -2500}, {6000, 7000}, {0, 0, 1, 1}, 0, 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIWorld ui;
        ui.ImageBox(ui.Root(), "Under", {10, 10}, {100, 100});
        Image& backdrop = ui.ImageBox(ui.Root(), "Backdrop", c.at, c.size);
        backdrop.color = c.colour;
        backdrop.cornerRadius = c.cornerRadius;
        engine::Transform& turned = backdrop.Object().transform;
        // A turn in the plane of the screen. Zero degrees is the identity, so the unturned cases
        // can pass through the same line.
        turned.SetLocalRotation(glm::angleAxis(glm::radians(c.turnDegrees), glm::vec3(0, 0, 1)));
        // Drawn after the backdrop, which shows that a cover need not be the last quad of the
        // list.
        ui.ImageBox(backdrop.Object(), "Over", {20, 20}, {100, 100});
        ui.Frames(1);
        const engine::UIDrawList& list = ui.router.DrawList();
        ASSERT_EQ(list.cover.has_value(), c.covers);
        if (c.covers) {
            // "Under" takes indices 0 to 5, so the backdrop's begin at 6. Whoever draws the list
            // can start after the cover and lose nothing visible.
            EXPECT_EQ(list.cover->firstIndex, 6u) << "the backdrop, the second quad";
            EXPECT_EQ(list.cover->color, c.colour);
        }
    }
}

TEST(UIBatch, AClippedOrTexturedFillIsNoCoverAndALaterCoverWins) {
    UIWorld ui;
    TestAtlas atlas;
    atlas.sprites = {{"pattern", {1, {0, 0, 1, 1}}}};
    ui.router.SetSpriteAtlas(&atlas);
    // Full-screen but textured: a sprite may have see-through texels, so it does not count as a
    // cover.
    ui.ImageBox(ui.Root(), "Sprite", {0, 0}, {1080, 1920}).sprite = "pattern";
    Image& clipper = ui.ImageBox(ui.Root(), "Clipper", {0, 0}, {540, 1920});
    clipper.Object().AddComponent<engine::Mask>();
    // As large as the screen, but the mask cuts it to the left 540 units, leaving the other half
    // open.
    ui.ImageBox(clipper.Object(), "Clipped", {0, 0}, {1080, 1920});
    ui.Frames(1);
    EXPECT_FALSE(ui.router.DrawList().cover.has_value());

    // The boxes of the first part stay in place, so the two plain fills are added on top of quads
    // that do not qualify.
    ui.ImageBox(ui.Root(), "First", {0, 0}, {1080, 1920}).color = {1, 0, 0, 1};
    ui.ImageBox(ui.Root(), "Second", {0, 0}, {1080, 1920}).color = {0, 1, 0, 1};
    ui.Frames(1);
    const engine::UIDrawList& list = ui.router.DrawList();
    ASSERT_TRUE(list.cover.has_value());
    EXPECT_EQ(list.cover->color, glm::vec4(0, 1, 0, 1));
    // "Second" is the last quad in the list, so its six indices are the last six.
    EXPECT_EQ(list.cover->firstIndex, static_cast<std::uint32_t>(list.indices.size() - 6));
}
