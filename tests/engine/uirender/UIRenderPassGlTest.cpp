// The UI canvas drawn through a real GL context (offscreen), with GL 3.3 core and GLES 3.0: rounded
// rectangles, sprites, radial fills, clips, text from the shipped font, one draw call per run, the order
// against the 3D view and the cameras drawn over the canvas, and the letterboxed view's offset.
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PixelImage.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScreen.h"
#include "engine/uirender/UIRenderPass.h"
#include "engine/uirender/UIScreenFollower.h"
#include "engine/window/Window.h"
#include "engine/window/WindowInput.h"
#include "tests/engine/render/GlTestWindow.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using engine::Image;
using engine::UIRenderPass;
using testsupport::CountPixels;
using testsupport::PixelIs;

namespace {

const glm::u8vec4 RED{255, 0, 0, 255};
const glm::u8vec4 GREEN{0, 255, 0, 255};
const glm::u8vec4 BLUE{0, 0, 255, 255};
const glm::u8vec4 WHITE{255, 255, 255, 255};
// A dark grey unlike any colour the tests draw. `SetUp` divides it by 255 for the camera, so the
// cleared pixels read back as 25.
const glm::u8vec4 BACKGROUND{25, 25, 25, 255};

// An offscreen window with an engine, the UI pass and the renderer, and one canvas whose units are pixels.
class UIRenderGl : public ::testing::TestWithParam<bool> {
protected:
    // The quarters of the window are 64x64 pixels, and probes at 32 and 96 fall in the middle of
    // them.
    static constexpr int SIZE = 128;

    // Width over height of the view inside the window; 0 fills it.
    virtual float ReferenceAspect() const { return 0.0f; }

    // The order matters: the GL context comes with the window, the renderer needs that context,
    // and the pass needs the router and the renderer. The scene's camera and canvas come last. If
    // the window cannot be made the test stops here, and `TearDown` still works on the empty
    // pointers.
    void SetUp() override {
        engine::WindowSettings s;
        s.title = "ui render test";
        s.width = SIZE;
        s.height = SIZE;
        // The test parameter picks the context: true for GLES, false for desktop GL.
        s.gles = GetParam();
        s.hidden = true;
        s.vsync = false;
        // Equal limits fix the view's shape. The virtual call gives the derived fixture's answer
        // because it is made in `SetUp`; from the constructor it would reach the base version.
        s.minAspect = s.maxAspect = ReferenceAspect();
        window = engine::Window::Create(s);
        ASSERT_NE(window, nullptr) << "no GL context: GL tests need SDL_VIDEODRIVER=offscreen (EGL) or an X "
                                      "server, and Mesa's software rasteriser";
        world = std::make_unique<engine::Engine>(true);
        router = &engine::PointerRouter::Install(*world);
        // Takes the view's size and not the window's, which differ when bars are shown.
        router->Screen().SetSize(
            {static_cast<float>(window->View().width), static_cast<float>(window->View().height)});
        // Held here for a moment because the pass is installed with a reference to it. Moving the
        // pointer into the engine afterwards leaves the object at the same address, so that
        // reference stays valid.
        std::unique_ptr<engine::Renderer> created = engine::Renderer::CreateForWindow(*window);
        pass = &UIRenderPass::Install(*world, *router, *created);
        renderer = &world->AddSystem(std::move(created));
        // Without this the frame would be presented before `Draw` could read it.
        renderer->SetAutoPresent(false);
        camera = &world->ActiveScene().CreateObject("Camera").AddComponent<engine::Camera>();
        camera->clearMode = engine::Camera::ClearMode::Color;
        camera->backgroundColor = glm::vec4(glm::vec3(BACKGROUND) / 255.0f, 1.0f);
        canvas = &engine::Canvas::Create(world->ActiveScene(), "Canvas");
        // One canvas unit per pixel, so the positions in the tests can be read as pixel
        // coordinates.
        canvas->scaleMode = engine::Canvas::ScaleMode::ConstantPixelSize;
    }
    void TearDown() override {
        // The engine goes first because its renderer must release GL objects while the window's
        // context still exists.
        world.reset();
        window.reset();
    }

    // A rectangle placed by its top-left corner, in pixels from the parent's top-left corner.
    engine::UIRect& Box(engine::SceneObject& parent, std::string name, glm::vec2 topLeft, glm::vec2 size) {
        engine::UIRect& rect = engine::UIRect::Create(parent, std::move(name));
        rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        rect.pivot = {0.0f, 1.0f};
        rect.anchoredPosition = {topLeft.x, -topLeft.y};
        rect.sizeDelta = size;
        return rect;
    }
    // The colour is passed here since a plain image shows it directly and a sprite is multiplied
    // by it.
    Image& ImageBox(engine::SceneObject& parent, std::string name, glm::vec2 topLeft, glm::vec2 size,
                    glm::vec4 color) {
        Image& image = Box(parent, std::move(name), topLeft, size).Object().AddComponent<Image>();
        image.color = color;
        return image;
    }
    engine::SceneObject& Root() { return canvas->Object(); }

    // A red unlit quad of the 3D view in front of the camera, filling the middle of the view.
    engine::SceneObject& RedQuadInView() {
        // The quad covers the window's middle, (64, 64) and (70, 64) among its pixels, but does
        // not reach (4, 4); the tests below pick their probes by that.
        auto material = std::make_shared<engine::Material>("Unlit");
        material->SetColor({1, 0, 0, 1});
        engine::SceneObject& quad = world->ActiveScene().CreateObject("Quad");
        quad.AddComponent<engine::MeshRenderer>(
            std::make_shared<engine::Mesh>(engine::ProceduralMesh::Quad(2, 2)), material);
        quad.transform.SetLocalPosition({0, 0, 5});
        return quad;
    }

    static std::string ShippedFontFile() {
        return std::string(RIVERSWEEP_SOURCE_DIR) + "/data/" + engine::UIFontMetrics::DEFAULT_FONT_FILE;
    }
    // The game's font, baked afresh, as the UI's default; false when it cannot be read.
    bool AddShippedFont() {
        // Added under the default name, so text that names no font uses it. It must be called
        // before the frame that draws the text.
        std::shared_ptr<engine::Font> font = engine::Font::Load(ShippedFontFile());
        if (!font) return false;
        pass->Fonts().AddFont(engine::UIFontMetrics::DEFAULT_FONT_NAME, font);
        return true;
    }

    // One frame, read back before it is shown.
    engine::PixelImage Draw() {
        // Read between drawing and presenting, because the back buffer's contents are undefined
        // after a swap. The check is an EXPECT since an ASSERT cannot be used in a function that
        // returns a value.
        world->Frame();
        engine::PixelImage image;
        EXPECT_TRUE(renderer->ReadPixels(image));
        renderer->Present();
        return image;
    }

    // Declared before the engine, so that even without `TearDown` it would be destroyed after it.
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Engine> world;
    // This pointer and those below do not own: the objects live in the engine or its scene and are
    // gone once `TearDown` resets `world`.
    engine::PointerRouter* router = nullptr;
    UIRenderPass* pass = nullptr;
    engine::Renderer* renderer = nullptr;
    engine::Camera* camera = nullptr;
    engine::Canvas* canvas = nullptr;
};

// Names the two instances in the test output. GoogleTest requires names that are unique and made
// of letters and digits, so the version numbers have no dots.
std::string ContextName(const ::testing::TestParamInfo<bool>& context) {
    return context.param ? "Gles30" : "Gl33";
}

} // namespace

TEST_P(UIRenderGl, RoundedRectanglesAreColouredInsideAndClearInTheCornersWithASoftEdge) {
    // Covers pixels 14 to 113 both ways. The corner arcs have their centres 30 pixels in, at (44,
    // 44) for the top left one.
    ImageBox(Root(), "Panel", {14, 14}, {100, 100}, {1, 0, 0, 1}).cornerRadius = 30.0f;
    const engine::PixelImage image = Draw();
    EXPECT_TRUE(PixelIs(image, 64, 64, RED));
    EXPECT_TRUE(PixelIs(image, 64, 14, RED)) << "the straight edge reaches the rectangle's side";
    // Column 113 is the last one inside, so the rectangle is neither a pixel short nor shifted.
    EXPECT_TRUE(PixelIs(image, 113, 64, RED));
    // The four outermost pixels, and (17, 17), which lies about 37 pixels from the arc's centre
    // and so outside the radius of 30 although it is inside the square.
    for (const auto& [x, y] : {std::pair{14, 14}, {113, 14}, {14, 113}, {113, 113}, {17, 17}})
        EXPECT_TRUE(PixelIs(image, x, y, BACKGROUND)) << "corner " << x << "," << y;
    EXPECT_TRUE(PixelIs(image, 13, 64, BACKGROUND)) << "nothing outside the rectangle";
    // The curve is anti-aliased: pixels between the two colours along each corner's arc, a few per corner.
    int between = 0;
    for (int y = 14; y < 114; ++y)
        for (int x = 14; x < 114; ++x) {
            const glm::u8vec4 p = image.At(x, y);
            // The comparison adds 0 or 1. The limits of 45 and 235 leave out pixels close to
            // either colour, so what is counted is truly a mixture.
            between += p.r > BACKGROUND.r + 20 && p.r < 235;
        }
    // A quarter circle of radius 30 is about 47 pixels long, so a one-pixel edge gives some tens
    // of mixed pixels a corner. A hard edge would give none, and a wide blur several times as
    // many.
    EXPECT_GE(between, 4 * 20);
    EXPECT_LE(between, 4 * 60) << "a one-pixel edge, not a blur";
}

TEST_P(UIRenderGl, SpritesShowTheirTextureUprightTintedByTheColour) {
    // Two by two texels: red and green on the top row, blue and white below.
    engine::PixelImage texels(2, 2);
    // Row 0 is the top row of the image. Four different colours show up a picture that is mirrored
    // or upside down.
    texels.Set(0, 0, RED);
    texels.Set(1, 0, GREEN);
    texels.Set(0, 1, BLUE);
    texels.Set(1, 1, WHITE);
    pass->Sprites().AddSprite("quads", std::make_shared<engine::Texture>(std::move(texels)));
    // Each texel is spread over 32 pixels, and the probes at 16 and 48 lie in the middle of those
    // blocks, away from where neighbours blend.
    ImageBox(Root(), "Quads", {0, 0}, {64, 64}, {1, 1, 1, 1}).sprite = "quads";
    ImageBox(Root(), "Tinted", {64, 0}, {64, 64}, {1, 0, 0, 1}).sprite = "quads";
    // A sprite known by a constant name without being added here; the tint makes it green.
    ImageBox(Root(), "Dot", {14, 64}, {60, 60}, {0, 1, 0, 1}).sprite = engine::UISpriteAtlas::CIRCLE;
    const engine::PixelImage image = Draw();
    EXPECT_TRUE(PixelIs(image, 16, 16, RED));
    EXPECT_TRUE(PixelIs(image, 48, 16, GREEN));
    EXPECT_TRUE(PixelIs(image, 16, 48, BLUE));
    EXPECT_TRUE(PixelIs(image, 48, 48, WHITE));
    // The tinted copy starts at x = 64, so (112, 48) is its white texel: white times red is red.
    EXPECT_TRUE(PixelIs(image, 112, 48, RED)) << "white texels take the tint";
    // Green times red leaves nothing in any channel. Opaque black shows that the texel was drawn
    // and not skipped.
    EXPECT_TRUE(PixelIs(image, 112, 16, {0, 0, 0, 255})) << "green texels under a red tint are black";
    EXPECT_TRUE(PixelIs(image, 44, 94, GREEN)) << "the circle's middle";
    EXPECT_TRUE(PixelIs(image, 16, 66, BACKGROUND)) << "the circle's corner is clear";
}

// The share is measured as an angle from the origin, in the chosen direction. Three quarters
// clockwise from six o'clock pass through the lower left, upper left and upper right, leaving the
// lower right empty.
TEST_P(UIRenderGl, RadialFillsShowTheirShareOfTheTurn) {
    struct Case {
        const char* name;
        Image::FillOrigin origin;
        bool clockwise;
        float amount;
        bool shown[4]; // top left, top right, bottom left, bottom right
    };
    const Case cases[] = {
        {"a quarter from twelve o'clock, clockwise",
         Image::FillOrigin::Start,
         true,
         0.25f,
         {false, true, false, false}},
        {"a quarter from twelve o'clock, anticlockwise",
         Image::FillOrigin::Start,
         false,
         0.25f,
         {true, false, false, false}},
        {"three quarters from six o'clock, clockwise",
         Image::FillOrigin::End,
         true,
         0.75f,
         {true, true, true, false}},
    };
    // One image serves all the cases, so a change of fill must reach the next frame without the
    // image being made again.
    Image& image = ImageBox(Root(), "Timer", {0, 0}, {128, 128}, {1, 0, 0, 1});
    image.fillMethod = Image::FillMethod::Radial;
    // A plain square after it in the same texture and clip: radial fills take a program of their own, so it
    // goes in a run of its own and is drawn whole.
    ImageBox(Root(), "Plain", {110, 110}, {18, 18}, {0, 0, 1, 1});
    // In the order of `shown`: top left, top right, bottom left, bottom right. The last probe at
    // (96, 96) keeps clear of the blue square that starts at 110.
    const int probes[4][2] = {{32, 32}, {96, 32}, {32, 96}, {96, 96}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.SetFillAmount(c.amount);
        const engine::PixelImage frame = Draw();
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(PixelIs(frame, probes[i][0], probes[i][1], c.shown[i] ? RED : BACKGROUND))
                << "quadrant " << i;
        EXPECT_TRUE(PixelIs(frame, 120, 120, BLUE));
        // One for the radial image and one for the plain square, though both have the same texture
        // and clip.
        EXPECT_EQ(pass->LastFrame().drawCalls, 2);
        if (c.amount == 0.25f) {
            // A quadrant is 64 * 64 = 4096 pixels. The allowance takes in the softened pixels
            // along the two straight cuts.
            EXPECT_NEAR(CountPixels(frame, RED, 8), 64 * 64, 200) << "one quadrant";
        }
    }
}

TEST_P(UIRenderGl, AClippedRunIsCutAtItsMasksScissor) {
    // Covers columns 40 to 59 and rows 20 to 107, an area the child below overlaps on all sides.
    engine::UIRect& mask = Box(Root(), "Window", {40, 20}, {20, 88});
    mask.Object().AddComponent<Image>().color = {1, 1, 1, 1};
    // The white image defines the mask's shape but is not drawn; white pixels or a third run would
    // show that it was.
    mask.Object().AddComponent<engine::Mask>().showMaskGraphic = false;
    // Far larger than the mask, and placed across its edges.
    ImageBox(mask.Object(), "Content", {-40, -20}, {128, 128}, {0, 0, 1, 1});
    ImageBox(Root(), "After", {100, 100}, {20, 20}, {0, 1, 0, 1});
    const engine::PixelImage image = Draw();
    // 20 * 88 = 1760 pixels. The exact count shows that the edges are cut hard, without a row or
    // column too many or too few.
    EXPECT_EQ(CountPixels(image, BLUE), 20 * 88) << "exactly the mask's pixels";
    EXPECT_TRUE(PixelIs(image, 40, 20, BLUE));
    EXPECT_TRUE(PixelIs(image, 59, 107, BLUE));
    EXPECT_TRUE(PixelIs(image, 39, 64, BACKGROUND));
    EXPECT_TRUE(PixelIs(image, 50, 108, BACKGROUND)) << "the bottom edge, with GL's rows turned";
    EXPECT_TRUE(PixelIs(image, 110, 110, GREEN)) << "what follows the mask is not clipped";
    // The clipped content and the square after it. The clip has to be lifted between them, or the
    // square at (100, 100) would vanish.
    ASSERT_EQ(router->DrawList().runs.size(), 2u);
    EXPECT_TRUE(router->DrawList().runs[0].clipped);
}

TEST_P(UIRenderGl, TextPixelsAppearWhereTheUILaidOutTheGlyphsCrispAndOutlined) {
    ASSERT_TRUE(AddShippedFont());
    auto& text = Box(Root(), "Label", {0, 0}, {128, 64}).Object().AddComponent<engine::Text>();
    text.text = "HELLO";
    text.fontSize = 36.0f;
    const engine::PixelImage image = Draw();

    // The glyph quads as the UI laid them out, in pixels.
    const engine::UIDrawList& list = router->DrawList();
    // Five letters and no outline, so a quad for each letter.
    ASSERT_EQ(list.QuadCount(), 5u);
    EXPECT_EQ(pass->LastFrame().drawCalls, 1) << "one atlas, one call";
    std::vector<engine::Bounds2> boxes;
    for (std::size_t q = 0; q < list.QuadCount(); ++q) {
        // Starts as a single point at the first corner and grows to take in the other three, so it
        // works whichever corner comes first.
        engine::Bounds2 box{list.vertices[q * 4].position, list.vertices[q * 4].position};
        for (int k = 1; k < 4; ++k)
            box.Include(list.vertices[q * 4 + k].position);
        boxes.push_back(box);
    }
    int lit = 0, partial = 0, strays = 0;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const int r = image.At(x, y).r;
            // Passes over the background at 25 and the faintest edge pixels, which would otherwise
            // count as strays or soften the ratio below.
            if (r < 60) continue;
            const glm::vec2 centre(x + 0.5f, y + 0.5f);
            const bool inGlyph = std::any_of(boxes.begin(), boxes.end(),
                                             [&](const engine::Bounds2& b) { return b.Contains(centre); });
            // Tested at the pixel's centre, half a pixel in, where the GPU decides whether a quad
            // covers it.
            strays += !inGlyph;
            (r >= 230 ? lit : partial) += 1;
        }
    EXPECT_EQ(strays, 0) << "every lit pixel lies in a glyph's box";
    // A lower limit is needed too: an empty picture has no strays and would pass the check before.
    EXPECT_GT(lit, 300) << "glyph pixels where the text is";
    // Crisp: the soft edge is about a pixel wide, so edge pixels are fewer than solid ones.
    EXPECT_LT(partial, lit * 6 / 10) << partial << " edge pixels against " << lit << " solid ones";
    // Every glyph shows ink in its own box.
    for (const engine::Bounds2& b : boxes)
        EXPECT_GT(CountPixels(image, WHITE, 30, static_cast<int>(b.min.x), static_cast<int>(b.min.y),
                              static_cast<int>(b.max.x), static_cast<int>(b.max.y)),
                  20);

    text.outlineWidth = 2.0f;
    text.outlineColor = {0, 0, 0, 1};
    // Mid grey, so that the black rim and the white letters both stand out from what is behind
    // them.
    camera->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
    const engine::PixelImage outlined = Draw();
    EXPECT_GT(CountPixels(outlined, {0, 0, 0, 255}, 10, 0, 0, 128, 64), 150)
        << "a dark rim around the letters";
    EXPECT_GT(CountPixels(outlined, WHITE, 8, 0, 0, 128, 64), 150);
    // The label's box is 64 rows high, so the rows below it must stay untouched by the grown
    // outline.
    EXPECT_EQ(CountPixels(outlined, {0, 0, 0, 255}, 10, 0, 64, 128, 128), 0) << "nothing below the label";

    // A see-through outline is even: one grown copy, not overlapping shifted ones that darken each other.
    text.outlineColor = {0, 0, 0, 0.5f};
    const engine::PixelImage faint = Draw();
    // Half-transparent black over a grey of 0.5 gives 0.25, which is 64 of 255.
    EXPECT_GT(CountPixels(faint, {64, 64, 64, 255}, 6, 0, 0, 128, 64), 100) << "half the grey under the rim";
    // Two overlapping layers would halve the grey again, to about 32. The range of 5 to 55 catches
    // that and does not touch the expected 64.
    EXPECT_EQ(CountPixels(faint, {30, 30, 30, 255}, 25, 0, 0, 128, 64), 0) << "nowhere darker than that";
}

TEST_P(UIRenderGl, TextFromACachedAtlasIsDrawnExactlyAsFromAFreshBake) {
    const std::string fontFile = ShippedFontFile();
    testsupport::TempDir dir;
    const std::filesystem::path cache = dir / "font-atlas.bin";
    // The first load finds no cache in the fresh directory, bakes the atlas and leaves the file
    // for the next load.
    ASSERT_NE(engine::Font::Load(fontFile, {}, engine::FileSource::Platform(), cache), nullptr);
    // Begins after the first load, so the message found below belongs to the second.
    testsupport::LogCapture log;
    std::shared_ptr<engine::Font> cached =
        engine::Font::Load(fontFile, {}, engine::FileSource::Platform(), cache);
    ASSERT_NE(cached, nullptr);
    // Proves that the atlas came from the file. If the cache were passed over, the test would
    // compare two fresh bakes and show nothing.
    ASSERT_TRUE(log.Contains("atlas read from")) << log.Dump();
    // Loaded without a cache path, so its atlas is baked here.
    std::shared_ptr<engine::Font> fresh = engine::Font::Load(fontFile);
    ASSERT_NE(fresh, nullptr);

    auto& text = Box(Root(), "Label", {0, 0}, {128, 128}).Object().AddComponent<engine::Text>();
    // Goes beyond plain letters: a pair that may be kerned, an accent, a line break, signs outside
    // ASCII and a gap, so that more than a few glyph records are compared.
    text.text = "AVo Wé 1,2\n€ … ?g";
    text.fontSize = 30.0f;
    // Swaps the font under the default name, which the text keeps using, so both pictures come
    // from the same label and differ in nothing but the font object.
    const auto drawWith = [&](const std::shared_ptr<engine::Font>& font, float outline) {
        pass->Fonts().AddFont(engine::UIFontMetrics::DEFAULT_FONT_NAME, font);
        text.outlineWidth = outline;
        text.outlineColor = {0, 0, 0, 1};
        return Draw();
    };
    // The outline reaches further out into the distance field than the letters do, so the second
    // round also compares the atlas values around the ink.
    for (const float outline : {0.0f, 2.0f}) {
        SCOPED_TRACE(outline);
        const engine::PixelImage baked = drawWith(fresh, outline);
        const engine::PixelImage read = drawWith(cached, outline);
        // Two empty pictures would be equal, so the text has to be seen first.
        EXPECT_GT(CountPixels(baked, WHITE, 30, 0, 0, SIZE, SIZE), 200) << "the text is drawn";
        // Byte for byte, with no tolerance. Comparing inside EXPECT_TRUE keeps a failure to one
        // line instead of a dump of both pictures.
        EXPECT_TRUE(baked.Data() == read.Data()) << "the pictures differ";
    }
}

TEST_P(UIRenderGl, EachRunTakesOneDrawCallAndPlainShapesKeepTheirColourInTexturedRuns) {
    auto green = engine::Texture::Solid({0, 1, 0, 1});
    auto blue = engine::Texture::Solid({0, 0, 1, 1});
    pass->Sprites().AddSprite("green", green);
    pass->Sprites().AddSprite("blue", blue);
    // The plain tile at the start joins the green run and the one after blue joins the blue run,
    // giving 3 + 2 + 1 quads.
    const char* sprites[] = {"", "green", "green", "blue", "", "green"};
    for (int i = 0; i < 6; ++i)
        ImageBox(Root(), "Tile", {4.0f + 20.0f * i, 4}, {16, 16}, {1, 0, 0, 1}).sprite = sprites[i];
    const engine::PixelImage image = Draw();
    ASSERT_EQ(router->DrawList().runs.size(), 3u) << "red and green; blue and red; green";
    // The pass's own counts must agree with the list: three runs, three calls, six quads, so no
    // run is split or drawn twice.
    EXPECT_EQ(pass->LastFrame().runs, 3);
    EXPECT_EQ(pass->LastFrame().drawCalls, 3);
    EXPECT_EQ(pass->LastFrame().quads, 6);
    // Sprites take the tint: green under red is black; the plain ones stay red whatever texture is bound.
    EXPECT_TRUE(PixelIs(image, 12, 12, RED));
    // The fifth tile starts at 84. It is drawn with the blue texture bound, and sampling that
    // would turn its red into black.
    EXPECT_TRUE(PixelIs(image, 92, 12, RED));
    EXPECT_TRUE(PixelIs(image, 32, 12, {0, 0, 0, 255}));
    EXPECT_TRUE(PixelIs(image, 72, 12, {0, 0, 0, 255}));
}

TEST_P(UIRenderGl, AScreenBackdropLooksTheSameWhetherItIsClearedOrBlended) {
    // An opaque plain backdrop over the whole screen is drawn as a clear; a translucent one, or one that
    // leaves a strip, is blended as any quad. What is drawn on top is there either way.
    struct Case {
        const char* what;
        glm::vec2 size;
        glm::vec4 colour;
        glm::u8vec4 inside;
    };
    // At half alpha the backdrop mixes with the background: 25 / 2 is about 12 for red and green,
    // and 12.5 + 127.5 = 140 for blue.
    const Case cases[] = {
        {"opaque, whole screen", {SIZE, SIZE}, {0, 0, 1, 1}, BLUE},
        {"translucent, whole screen", {SIZE, SIZE}, {0, 0, 1, 0.5f}, {12, 12, 140, 255}},
        {"opaque, short of the bottom", {SIZE, SIZE - 8}, {0, 0, 1, 1}, BLUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image& backdrop = ImageBox(Root(), "Backdrop", {0, 0}, c.size, c.colour);
        // A child is drawn after its parent, so it has to survive a backdrop that is drawn as a
        // clear.
        ImageBox(backdrop.Object(), "Badge", {40, 40}, {20, 20}, {1, 0, 0, 1});
        const engine::PixelImage image = Draw();
        EXPECT_TRUE(PixelIs(image, 10, 10, c.inside, 3));
        EXPECT_TRUE(PixelIs(image, 50, 50, RED));
        // Row 125 lies in the eight-row strip that the last case leaves open, and inside the
        // backdrop in the other two.
        EXPECT_TRUE(PixelIs(image, 10, SIZE - 3, c.size.y < SIZE ? BACKGROUND : c.inside, 3));
        // Removed, with a frame run afterwards, so that the next case is not drawn over this one's
        // backdrop.
        backdrop.Object().Destroy();
        world->Frame();
    }
}

TEST_P(UIRenderGl, ADialogsOpaqueBackdropHidesThe3DViewAndTheUIUnderIt) {
    RedQuadInView();
    // Fills the left half, beside the pixel used to probe the 3D quad, so that the two hidden
    // layers can be checked apart.
    ImageBox(Root(), "Under", {0, 0}, {64, 128}, {0, 1, 0, 1});
    Image& backdrop = ImageBox(Root(), "DialogBackdrop", {0, 0}, {SIZE, SIZE}, {0, 0, 1, 1});
    ImageBox(backdrop.Object(), "Card", {40, 40}, {20, 20}, {1, 1, 1, 1});

    const engine::PixelImage covered = Draw();
    // The cover is known before the cameras draw, so the renderer can leave the 3D view out
    // altogether. The picture alone would not show this.
    EXPECT_EQ(renderer->Stats().drawCalls, 0) << "the 3D view under the backdrop is not drawn";
    // The backdrop itself becomes a clear and costs no call, and "Under" is skipped as it lies
    // before the cover in the list.
    EXPECT_EQ(pass->LastFrame().drawCalls, 1) << "only the card on top of the backdrop is drawn";
    EXPECT_TRUE(PixelIs(covered, 70, 64, BLUE)) << "where the 3D quad would show";
    EXPECT_TRUE(PixelIs(covered, 20, 100, BLUE)) << "where the UI under the backdrop would show";
    EXPECT_TRUE(PixelIs(covered, 50, 50, WHITE));

    backdrop.Object().Destroy();
    // The cover belongs to one frame's list, so the scene and the UI beneath return with the first
    // frame that has no backdrop.
    const engine::PixelImage open = Draw();
    EXPECT_EQ(renderer->Stats().drawCalls, 1) << "the 3D view is drawn again once the dialog has gone";
    EXPECT_TRUE(PixelIs(open, 70, 64, RED));
    EXPECT_TRUE(PixelIs(open, 20, 100, GREEN));
}

TEST_P(UIRenderGl, EveryLooksProgramIsReadiedOnceTheShadersAreBuiltWithoutChangingThePicture) {
    ImageBox(Root(), "Square", {10, 10}, {40, 40}, {0, 0, 1, 1});
    // The reference picture. It draws one plain square, so the plain look is ready from ordinary
    // use.
    const engine::PixelImage first = Draw();
    EXPECT_TRUE(pass->LookReadied(engine::UILook::Plain)) << "drawn with";
    EXPECT_FALSE(pass->LookReadied(engine::UILook::Radial)) << "not readied while shaders are still built";
    int frames = 0;
    // Shaders are built over several frames. The limit of 100 keeps a build that does not finish
    // from hanging the test; the checks after the loop would then fail.
    for (; frames < 100 && renderer->ShadersPending(); ++frames)
        ASSERT_EQ(Draw().Data(), first.Data());
    // The shader warm-up's empty boxes too, drawn after the UI's.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(Draw().Data(), first.Data()) << "frame " << frames + i << " after the shaders were built";
    // The looks that nothing on this canvas uses must be ready as well, so that their first real
    // use does not have to wait for a program.
    for (const engine::UILook look :
         {engine::UILook::Shapes, engine::UILook::Text, engine::UILook::Radial, engine::UILook::Plain})
        EXPECT_TRUE(pass->LookReadied(look)) << static_cast<int>(look);
    EXPECT_EQ(pass->LastFrame().drawCalls, 1) << "readying draws are not the list's";

    ASSERT_TRUE(window->RecreateContext());
    // Called after the new context exists, so that the renderer and the pass forget objects that
    // belonged to the old one.
    renderer->ContextReplaced();
    EXPECT_FALSE(pass->LookReadied(engine::UILook::Radial)) << "a new context has compiled nothing yet";
}

TEST_P(UIRenderGl, WithoutItsShapesProgramTheUIHidesNoWorld) {
    testsupport::LogCapture log;
    // Registered under the pass's own shader name, so the pass picks up source that cannot
    // compile.
    renderer->Shaders().Register({UIRenderPass::SHADER_NAME, "not a shader", "not a shader", {}});
    RedQuadInView();
    ImageBox(Root(), "DialogBackdrop", {0, 0}, {SIZE, SIZE}, {0, 0, 1, 1});

    // The two draws are successive frames and their order matters. In the first, the 3D view has
    // already been left out on the strength of the cover, and the clear needs no program, so blue
    // is seen.
    EXPECT_TRUE(PixelIs(Draw(), 70, 64, BLUE)) << "the frame that finds the program broken shows the cover";
    // By now the failure is known. A UI that cannot draw must not hide the world, so its cover no
    // longer counts.
    EXPECT_TRUE(PixelIs(Draw(), 70, 64, RED)) << "later frames draw the 3D view the UI cannot hide";
    EXPECT_GT(log.Count(engine::LogLevel::Error), 0) << "the broken program is reported";
}

TEST_P(UIRenderGl, TheCanvasCoversThe3DView) {
    RedQuadInView();
    // Reaches to column 63, over the left part of the quad, so one probe falls on each side of its
    // edge.
    ImageBox(Root(), "Half", {0, 0}, {64, 128}, {0, 0, 1, 1});
    const engine::PixelImage image = Draw();
    EXPECT_TRUE(PixelIs(image, 70, 64, RED)) << "the 3D quad beside the canvas";
    EXPECT_TRUE(PixelIs(image, 50, 64, BLUE)) << "the canvas over the 3D quad";
}

TEST_P(UIRenderGl, AFreshContextDrawsTheSamePictureOnceEveryGpuCopyIsMadeAgain) {
    // Something of each kind the GPU holds: a mesh and its shader, a texture, the canvas's buffers and
    // shader, and the font atlas.
    RedQuadInView();
    engine::PixelImage texels(2, 2);
    texels.Set(0, 0, RED);
    texels.Set(1, 0, GREEN);
    texels.Set(0, 1, BLUE);
    texels.Set(1, 1, WHITE);
    pass->Sprites().AddSprite("quads", std::make_shared<engine::Texture>(std::move(texels)));
    // Each texel takes 24 pixels from row 64 down, so (12, 76) is the middle of the red one.
    ImageBox(Root(), "Quads", {0, 64}, {48, 48}, {1, 1, 1, 1}).sprite = "quads";
    ASSERT_TRUE(AddShippedFont());
    auto& text = Box(Root(), "Label", {0, 0}, {128, 48}).Object().AddComponent<engine::Text>();
    text.text = "RIVER";
    text.fontSize = 30.0f;

    const engine::PixelImage before = Draw();
    // These checks make sure that each kind of object is visible at first; otherwise something
    // missing from both pictures would go unnoticed.
    ASSERT_GT(CountPixels(before, RED), 100) << "the 3D quad is drawn";
    ASSERT_GT(CountPixels(before, WHITE, 8, 0, 0, 128, 48), 50) << "the text is drawn";
    ASSERT_TRUE(PixelIs(before, 12, 76, RED)) << "the sprite is drawn";

    // Opened before the context is replaced, so that GL errors from remaking any object are caught
    // by the last check.
    testsupport::LogCapture log;
    ASSERT_TRUE(window->RecreateContext());
    // The handles of the old context mean nothing in the new one. Textures, meshes, buffers and
    // programs must be made again from what is kept in memory, in time for the very next frame.
    renderer->ContextReplaced();
    const engine::PixelImage after = Draw();
    ASSERT_EQ(after.Width(), before.Width());
    ASSERT_EQ(after.Height(), before.Height());
    // Counted pixel by pixel, so a failure tells how much of the picture is wrong.
    int differing = 0;
    for (int y = 0; y < after.Height(); ++y)
        for (int x = 0; x < after.Width(); ++x)
            differing += after.At(x, y) != before.At(x, y);
    EXPECT_EQ(differing, 0) << "the picture in the new context is the one drawn in the old";
    EXPECT_TRUE(renderer->BuildAllShaders().empty());
    // Building the remaining shaders in between must not disturb the picture either.
    EXPECT_EQ(Draw().Data(), before.Data()) << "and it stays the same on later frames";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
}

TEST_P(UIRenderGl, ACameraMarkedToDrawOverTheOverlaysCoversTheCanvas) {
    constexpr int OVER_LAYER = 5;
    engine::SceneObject& quad = RedQuadInView();
    quad.layer = OVER_LAYER;
    // Takes the quad away from the main camera, so it can appear through the second camera alone.
    camera->cullingMask = ~(1u << OVER_LAYER);
    auto& over = world->ActiveScene().CreateObject("OverCamera").AddComponent<engine::Camera>();
    // Clears depth and keeps the colours. A colour clear here would wipe out the canvas that was
    // drawn before.
    over.clearMode = engine::Camera::ClearMode::DepthOnly;
    over.cullingMask = 1u << OVER_LAYER;
    over.depth = 1.0f;
    over.overOverlays = true;
    ImageBox(Root(), "Full", {0, 0}, {128, 128}, {0, 0, 1, 1});
    const engine::PixelImage image = Draw();
    EXPECT_TRUE(PixelIs(image, 64, 64, RED)) << "the quad over the canvas";
    EXPECT_TRUE(PixelIs(image, 4, 4, BLUE)) << "the canvas around it";

    // The flag is read again each frame. With it off, the camera draws before the canvas, and the
    // full-screen blue covers the quad.
    over.overOverlays = false;
    const engine::PixelImage under = Draw();
    EXPECT_TRUE(PixelIs(under, 64, 64, BLUE)) << "unmarked, the same camera draws under the canvas";
}

// Runs the tests of the fixture twice, in desktop GL and in GLES.
INSTANTIATE_TEST_SUITE_P(Contexts, UIRenderGl, ::testing::Values(false, true), ContextName);

namespace {
// A square window with a view half as wide: black bars of 32 pixels left and right.
class UIRenderGlLetterboxed : public UIRenderGl {
protected:
    // Half of the 128 pixel height makes the view 64 wide, leaving (128 - 64) / 2 = 32 on either
    // side.
    float ReferenceAspect() const override { return 0.5f; }
};
} // namespace

TEST_P(UIRenderGlLetterboxed, TheCanvasAndItsClipsSitInTheView) {
    ASSERT_EQ(window->View().x, 32);
    // The UI's screen is the view, so the canvas below has 64 units across and knows nothing of
    // the bars.
    ASSERT_EQ(router->Screen().Size(), glm::vec2(64, 128));
    ImageBox(Root(), "Corner", {0, 0}, {10, 10}, {0, 1, 0, 1});
    // View columns 20 to 39 are window columns 52 to 71. The scissor is set in window pixels and
    // needs the offset of 32, which the vertices get through the viewport.
    engine::UIRect& mask = Box(Root(), "Window", {20, 100}, {20, 20});
    mask.Object().AddComponent<engine::Mask>().showMaskGraphic = false;
    mask.Object().AddComponent<Image>();
    // Covers the whole view when unclipped, so the blue pixels mark out the clip exactly.
    ImageBox(mask.Object(), "Content", {-20, -100}, {64, 128}, {0, 0, 1, 1});
    const engine::PixelImage image = Draw();
    EXPECT_TRUE(PixelIs(image, 32, 0, GREEN)) << "the canvas starts at the view's corner";
    EXPECT_TRUE(PixelIs(image, 41, 9, GREEN));
    // The last column of the left bar, directly beside the green corner.
    EXPECT_TRUE(PixelIs(image, 31, 0, {0, 0, 0, 255})) << "the bar stays black";
    // The full 20 * 20 square: a clip left at column 20 would overlap the view from 32 to 39 and
    // show less.
    EXPECT_EQ(CountPixels(image, BLUE), 20 * 20);
    EXPECT_TRUE(PixelIs(image, 52, 100, BLUE)) << "the clip moved with the view";
    EXPECT_TRUE(PixelIs(image, 71, 119, BLUE));
}

INSTANTIATE_TEST_SUITE_P(Contexts, UIRenderGlLetterboxed, ::testing::Values(false, true), ContextName);

TEST(UIScreenFollowerWindow, ResizingTheWindowResizesTheUIScreenToTheNewView) {
    // Keeps the default aspect limits, which the two cases with bars depend on.
    engine::WindowSettings s;
    s.width = 180;
    s.height = 320;
    s.hidden = true;
    s.vsync = false;
    std::unique_ptr<engine::Window> window = engine::Window::Create(s);
    ASSERT_NE(window, nullptr) << "no window: this test needs SDL_VIDEODRIVER=offscreen or an X server";
    // Declared after the window, so it goes first.
    engine::Engine world(true);
    auto& input = world.AddSystem(std::make_unique<engine::WindowInput>(*window));
    engine::UIScreen& screen = engine::UIScreen::Install(world);
    // Joins the window's input to the UI screen. The size is right straight after installing,
    // before any frame has run.
    engine::UIScreenFollower::Install(world, input, screen, window->View());
    EXPECT_EQ(screen.Size(), glm::vec2(180, 320));
    struct Case {
        const char* what;
        glm::ivec2 window;
        glm::vec2 screen;
    };
    // Between the limits the view is the window. At 360x320 the width is held to 320 * 3 / 4 =
    // 240, and at 90x320 the height to 90 * 22 / 9 = 220.
    const Case cases[] = {
        {"twice the size", {360, 640}, {360, 640}},
        {"a tall phone fills the window", {180, 400}, {180, 400}},
        {"wider than 3:4: bars left and right", {360, 320}, {240, 320}},
        {"narrower than 9:22: bars above and below", {90, 320}, {90, 220}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_SetWindowSize(window->Handle(), c.window.x, c.window.y);
        // The new size arrives as a window event, which is taken in during a frame, so the screen
        // is read after one has run.
        world.Frame();
        // Checked first, so that a driver which refuses the size is not mistaken for a follower
        // that missed it.
        ASSERT_EQ(window->Size(), c.window) << "the driver reported the new size";
        EXPECT_EQ(screen.Size(), c.screen);
    }
}
