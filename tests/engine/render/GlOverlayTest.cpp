// The 2D pass through a real GL context (offscreen), with GL 3.3 core and GLES 3.0: rounded rectangles,
// outlines, fills, clips, text and batching, drawn over the 3D view.
#include "engine/render/DrawList2D.h"
#include "engine/render/Font.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/GlTestWindow.h"

using engine::DrawList2D;
using engine::Quad2D;
using testsupport::CountPixels;
using testsupport::PixelIs;

namespace {

const glm::u8vec4 kRed{255, 0, 0, 255};
const glm::u8vec4 kBlue{0, 0, 255, 255};
const glm::u8vec4 kWhite{255, 255, 255, 255};

class GlOverlay : public testsupport::GlTestWindow {
protected:
    // A frame draws what this list holds and the next one starts empty. The tests below rely on
    // that: the second picture of the first test must show nothing left of the first.
    DrawList2D& List() { return renderer->Overlay(); }
};

} // namespace

TEST_P(GlOverlay, RoundedRectanglesHaveTransparentSoftCornersAndInnerOutlines) {
    // The square spans 14 to 114 on both axes, its corner arcs centred 30 pixels in. Pixel (15,
    // 15) has its centre 28.5 pixels from the arc centre (44, 44) on each axis, about 40 along the
    // diagonal, so it lies outside the radius.
    List().AddRect({14, 14}, {100, 100}, {1, 0, 0, 1}, 30.0f);
    const engine::PixelImage image = Draw();
    EXPECT_TRUE(PixelIs(image, 64, 64, kRed));
    EXPECT_TRUE(PixelIs(image, 64, 14, kRed)) << "the straight edge reaches the rectangle's side";
    EXPECT_TRUE(PixelIs(image, 14, 64, kRed));
    EXPECT_TRUE(PixelIs(image, 15, 15, kBackground)) << "the corner is cut away";
    EXPECT_TRUE(PixelIs(image, 112, 112, kBackground));
    // The curve is anti-aliased: some pixels between the colours along the corner's diagonal.
    int between = 0;
    // Along the diagonal the arc crosses near 44 - 30 / sqrt(2) = 22.8, well inside the range
    // walked. A blended pixel must be clear of both ends, above 45 and below 235, so rounding in a
    // flat colour does not count.
    for (int d = 14; d < 40; ++d) {
        const glm::u8vec4 p = image.At(d, d);
        between += p.r > kBackground.r + 20 && p.r < 235;
    }
    EXPECT_GE(between, 1);

    Quad2D framed;
    framed.position = {24, 24};
    framed.size = {80, 80};
    framed.color = {1, 0, 0, 1};
    // The frame covers 24 to 104, so a 6 pixel rim takes 24 to 30 on the left and 98 to 104 at the
    // bottom. The probes at 26 and 101 fall in it, and 22 would be blue if the rim grew outwards.
    framed.outlineWidth = 6.0f;
    framed.outlineColor = {0, 0, 1, 1};
    List().Add(framed);
    const engine::PixelImage outlined = Draw();
    EXPECT_TRUE(PixelIs(outlined, 64, 64, kRed));
    EXPECT_TRUE(PixelIs(outlined, 26, 64, kBlue));
    EXPECT_TRUE(PixelIs(outlined, 64, 101, kBlue));
    EXPECT_TRUE(PixelIs(outlined, 22, 64, kBackground)) << "the outline lies inside the edge";
}

TEST_P(GlOverlay, FillsRevealTheirShareFromTheirOrigin) {
    // A radial fill sweeps round the centre starting at its origin side. Three quarters clockwise
    // from the bottom passes bottom left, top left and top right, which leaves the bottom right
    // quadrant empty.
    struct Case {
        const char* name;
        engine::Fill2D fill;
        engine::FillOrigin2D origin;
        bool clockwise;
        float amount;
        // Which quadrants (top left, top right, bottom left, bottom right) are shown.
        bool shown[4];
    };
    const Case cases[] = {
        {"radial quarter from the top, clockwise",
         engine::Fill2D::Radial,
         engine::FillOrigin2D::Top,
         true,
         0.25f,
         {false, true, false, false}},
        {"radial quarter from the top, anticlockwise",
         engine::Fill2D::Radial,
         engine::FillOrigin2D::Top,
         false,
         0.25f,
         {true, false, false, false}},
        {"radial three quarters from the bottom",
         engine::Fill2D::Radial,
         engine::FillOrigin2D::Bottom,
         true,
         0.75f,
         {true, true, true, false}},
        {"horizontal half from the left",
         engine::Fill2D::Horizontal,
         engine::FillOrigin2D::Left,
         true,
         0.5f,
         {true, false, true, false}},
        {"horizontal half from the right",
         engine::Fill2D::Horizontal,
         engine::FillOrigin2D::Right,
         true,
         0.5f,
         {false, true, false, true}},
        {"vertical half from the bottom",
         engine::Fill2D::Vertical,
         engine::FillOrigin2D::Bottom,
         true,
         0.5f,
         {false, false, true, true}},
        {"vertical half from the top",
         engine::Fill2D::Vertical,
         engine::FillOrigin2D::Top,
         true,
         0.5f,
         {true, true, false, false}},
    };
    // Centres of the four 64 pixel quadrants, in the order of Case::shown and 32 pixels away from
    // the cuts between them.
    const int probes[4][2] = {{32, 32}, {96, 32}, {32, 96}, {96, 96}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quad2D q;
        q.size = {128, 128};
        q.color = {1, 0, 0, 1};
        q.fill = c.fill;
        q.fillOrigin = c.origin;
        q.fillClockwise = c.clockwise;
        q.fillAmount = c.amount;
        List().Add(q);
        const engine::PixelImage image = Draw();
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(PixelIs(image, probes[i][0], probes[i][1], c.shown[i] ? kRed : kBackground))
                << "quadrant " << i;
        // The probes alone would accept a wedge of roughly the right angle, so the area is checked
        // too: 64 * 64 = 4096 pixels. The margin of 200 is about one and a half pixels along the
        // two 64 pixel cuts.
        if (c.fill == engine::Fill2D::Radial && c.amount == 0.25f) {
            const int red = CountPixels(image, kRed, 8);
            EXPECT_NEAR(red, 64 * 64, 200) << "one quadrant of the square";
        }
    }
}

TEST_P(GlOverlay, ClipsCutQuadsAndTheOverlayCoversThe3DView) {
    // A red quad in the 3D view, under the 2D pass.
    auto material = std::make_shared<engine::Material>("Unlit");
    material->SetColor({1, 0, 0, 1});
    world->ActiveScene().CreateObject("Quad").AddComponent<engine::MeshRenderer>(
        std::make_shared<engine::Mesh>(engine::ProceduralMesh::Quad(2, 2)), material);
    // At depth 5 the quad spans about 42 to 86 on both axes. Pixel (50, 64) thus has red under the
    // blue, (70, 64) has red beside the clip, and (50, 30) is above both.
    world->ActiveScene().Find("Quad")->transform.localPosition = {0, 0, 5};
    List().PushClip({40, 40}, {20, 88});
    List().AddRect({0, 0}, {128, 128}, {0, 0, 1, 1});
    // The clip is popped before the frame is drawn, so it has to be stored with the rectangle when
    // that is added.
    List().PopClip();
    const engine::PixelImage image = Draw();
    EXPECT_TRUE(PixelIs(image, 50, 64, kBlue));
    EXPECT_TRUE(PixelIs(image, 50, 30, kBackground));
    EXPECT_TRUE(PixelIs(image, 70, 64, kRed)) << "the 3D view shows outside the clip";
    // An exact count: the clip, 40 to 60 by 40 to 128, lies on whole pixels, so its edges must be
    // hard, with no blended column or row.
    EXPECT_EQ(CountPixels(image, kBlue), 20 * 88);
}

TEST_P(GlOverlay, EachRunOfOneTextureTakesOneDrawCallAndPlainQuadsIgnoreTheRunsTexture) {
    auto green = engine::Texture::Solid({0, 1, 0, 1});
    auto blue = engine::Texture::Solid({0, 0, 1, 1});
    for (int i = 0; i < 6; ++i)
        List().AddRect({4.0f + 20 * i, 4}, {16, 16}, {1, 0, 0, 1}, 4.0f);
    for (int i = 0; i < 6; ++i)
        List().AddImage(green, {4.0f + 20 * i, 40}, {16, 16});
    List().AddRect({4, 80}, {16, 16}, {1, 0, 0, 1});
    for (int i = 0; i < 3; ++i)
        List().AddImage(blue, {4.0f + 20 * i, 104}, {16, 16});
    // Green returns after blue. Joining it to the first green run would save a call but change the
    // drawing order, so it counts as a third run.
    List().AddImage(green, {84, 104}, {16, 16});
    const engine::PixelImage image = Draw();
    EXPECT_EQ(renderer->Stats().quads2D, 17);
    // Red, green and red in the green run; then blue; then green again.
    EXPECT_EQ(renderer->Stats().drawCalls2D, 3);
    EXPECT_TRUE(PixelIs(image, 12, 48, {0, 255, 0, 255}));
    EXPECT_TRUE(PixelIs(image, 12, 12, kRed)) << "a plain quad in the green run stays red";
    EXPECT_TRUE(PixelIs(image, 12, 88, kRed));
    EXPECT_TRUE(PixelIs(image, 12, 112, kBlue));
    EXPECT_TRUE(PixelIs(image, 92, 112, {0, 255, 0, 255}));
}

TEST_P(GlOverlay, TextIsDrawnWhereItIsLaidOutWithItsOutline) {
    const std::shared_ptr<engine::Font> font =
        engine::Font::Load(std::string(RIVERSWEEP_SOURCE_DIR) + "/data/fonts/Quicksand-Bold.ttf");
    ASSERT_NE(font, nullptr);
    engine::TextSettings settings;
    settings.size = 36.0f;
    settings.box = {128, 64};
    settings.align = engine::TextAlign::Center;
    settings.verticalAlign = engine::TextVerticalAlign::Middle;
    engine::TextLook look;
    look.color = {1, 1, 1, 1};
    List().AddText(*font, "HELLO", settings, {0, 0}, look);
    const engine::PixelImage image = Draw();
    const int inBox = CountPixels(image, kWhite, 8, 0, 0, 128, 64);
    EXPECT_GT(inBox, 300) << "glyph pixels where the text is";
    EXPECT_EQ(CountPixels(image, kWhite, 60, 0, 64, 128, 128), 0) << "nothing below the box";
    EXPECT_EQ(renderer->Stats().drawCalls2D, 1) << "one atlas, one call";
    // The lit pixels span the laid-out line, centred in the box.
    engine::TextLayout layout;
    layout.Build(*font, "HELLO", settings);
    const engine::TextLayout::Line& line = layout.Lines()[0];
    // Start values beyond the opposite ends, so the first lit pixel replaces all four. With none
    // lit, right stays -1 and the checks below fail.
    int left = 128, right = -1, top = 128, bottom = -1;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            if (image.At(x, y).r > 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_NEAR(left, line.x, 4.0f);
    EXPECT_NEAR(right, line.x + line.width, 6.0f);
    EXPECT_NEAR((left + right) / 2.0f, 64.0f, 3.0f);
    // Capitals stand on the baseline and reach most of the ascent above it.
    EXPECT_NEAR(bottom, line.baseline, 2.0f);
    // At size 36 this asks for glyphs reaching more than 21.6 pixels above the baseline; rows grow
    // downwards, hence the less-than.
    EXPECT_LT(top, line.baseline - 0.6f * 36.0f);

    look.outlineWidth = 2.5f;
    look.outlineColor = {0, 0, 0, 1};
    // Mid grey, about 128, is far from both the black rim and the white letters, so neither count
    // can pick up background.
    camera->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
    List().AddText(*font, "HELLO", settings, {0, 0}, look);
    const engine::PixelImage outlined = Draw();
    EXPECT_GT(CountPixels(outlined, {0, 0, 0, 255}, 10, 0, 0, 128, 64), 150)
        << "a dark rim around the letters";
    EXPECT_GT(CountPixels(outlined, kWhite, 8, 0, 0, 128, 64), 150);
}

INSTANTIATE_TEST_SUITE_P(Contexts, GlOverlay, ::testing::Values(false, true), testsupport::ContextName);
