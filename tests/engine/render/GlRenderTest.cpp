// Draws small fixed scenes through a real window and GL context and checks the pixels. Runs headless on
// SDL's offscreen driver (see tests/CMakeLists.txt), once with GL 3.3 core and once with GLES 3.0.
#include "engine/core/Engine.h"
#include "engine/math/SpaceMath.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PixelImage.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/Renderer.h"
#include "engine/window/Window.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

using engine::Camera;
using engine::Engine;
using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;
using engine::PixelImage;
using engine::ProceduralMesh;
using engine::Renderer;
using engine::SceneObject;

namespace {

// Window width and height in pixels. The tests name pixels outright, with the centre at 64, so a
// change here moves them all.
constexpr int SIZE = 128;
const glm::u8vec4 BACKGROUND{25, 25, 25, 255};

// Hidden and without vsync, so frames don't wait for a display. With the default aspect of 0 the
// view fills the square window; the letterbox test passes 9/16, which as both limits fixes the
// ratio.
engine::WindowSettings TestWindow(bool gles, float aspect = 0.0f) {
    engine::WindowSettings s;
    s.title = "render test";
    s.width = SIZE;
    s.height = SIZE;
    s.gles = gles;
    s.hidden = true;
    s.vsync = false;
    s.minAspect = s.maxAspect = aspect;
    return s;
}

// Compares red, green and blue and leaves alpha out. The tolerance is inclusive and per channel:
// by default 255 matches 253 but not 252.
bool Near(glm::u8vec4 a, glm::u8vec4 b, int tolerance = 2) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i])) > tolerance) return false;
    return true;
}

::testing::AssertionResult PixelIs(const PixelImage& image, int x, int y, glm::u8vec4 expected,
                                   int tolerance = 2) {
    // x counts from the left, y from the top. The result carries the colour found, so a failed
    // EXPECT_TRUE says what the pixel was.
    const glm::u8vec4 got = image.At(x, y);
    if (Near(got, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << int(got.r) << "," << int(got.g) << "," << int(got.b)
           << "; expected " << int(expected.r) << "," << int(expected.g) << "," << int(expected.b);
}

// Mean row (from the top) of the pixels matching `colour`; -1 when there are none.
float MeanRowOf(const PixelImage& image, glm::u8vec4 colour, int* count = nullptr) {
    // Averages the row index over the matching pixels: a rectangle over rows 42 to 85 gives 63.5,
    // the middle of a 128-row picture.
    double sum = 0.0;
    int n = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (Near(image.At(x, y), colour, 8)) {
                sum += y;
                ++n;
            }
    if (count) *count = n;
    return n ? static_cast<float>(sum / n) : -1.0f;
}

// Gives each test a fresh window, engine and renderer and one camera, at the origin looking along
// +Z, that clears to BACKGROUND. A test adds objects with Add, then calls Draw for a frame's
// pixels. The parameter picks GLES over desktop GL.
class GlRender : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        window = engine::Window::Create(TestWindow(GetParam()));
        // On failure the assertion leaves SetUp at once and googletest skips the test body.
        // TearDown still runs, and resetting empty pointers does no harm.
        ASSERT_NE(window, nullptr) << "no GL context: GL tests need SDL_VIDEODRIVER=offscreen (EGL) or an X "
                                      "server, and Mesa's software rasteriser";
        world = std::make_unique<Engine>(true);
        // The engine owns the renderer; this pointer and the two set below are valid only until
        // world is reset.
        renderer = &world->AddSystem(Renderer::CreateForWindow(*window));
        // Draw has to read the pixels before the buffers are swapped, as their content is
        // undefined afterwards, so presenting is left to the test.
        renderer->SetAutoPresent(false);
        cameraObject = &world->ActiveScene().CreateObject("Camera");
        camera = &cameraObject->AddComponent<Camera>();
        camera->clearMode = Camera::ClearMode::Color;
        camera->backgroundColor = glm::vec4(glm::vec3(BACKGROUND) / 255.0f, 1.0f);
    }
    void TearDown() override {
        // The engine (and with it the renderer's GL objects) goes before the context.
        world.reset();
        window.reset();
    }

    // Runs one whole frame, so the world moves on with each call, then reads the picture back and
    // only then presents it. A failed read is an EXPECT because googletest's ASSERT macros can't
    // be used in a function that returns a value.
    PixelImage Draw() {
        world->Frame();
        PixelImage image;
        EXPECT_TRUE(renderer->ReadPixels(image));
        renderer->Present();
        return image;
    }

    // Each call makes a mesh and a material of its own, so a test can change one object without
    // touching another. The default Unlit shader shows the colour as given, whatever the light.
    MeshRenderer& Add(Mesh mesh, glm::vec3 position, glm::vec4 colour, const char* shader = "Unlit") {
        auto material = std::make_shared<Material>(shader);
        material->SetColor(colour);
        SceneObject& o = world->ActiveScene().CreateObject("Thing");
        o.transform.SetLocalPosition(position);
        return o.AddComponent<MeshRenderer>(std::make_shared<Mesh>(std::move(mesh)), material);
    }

    // Declared before world, as members are destroyed in reverse order: the GL context outlives
    // the renderer's objects here too.
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<Engine> world;
    Renderer* renderer = nullptr;
    SceneObject* cameraObject = nullptr;
    Camera* camera = nullptr;
};

} // namespace

TEST_P(GlRender, AnObjectCoversItsRegionInItsColourTheRightWayUp) {
    // 60 degrees vertical: a 2x2 quad at depth 5 spans about +-22 pixels around the centre.
    Add(ProceduralMesh::Quad(2, 2), {0, 0, 5}, {1, 0, 0, 1});
    // Up and to the right of the camera: the top right of the picture.
    Add(ProceduralMesh::Quad(0.5f, 0.5f), {2, 2, 5}, {0, 1, 0, 1});
    const PixelImage image = Draw();
    ASSERT_EQ(image.Width(), SIZE);
    EXPECT_TRUE(PixelIs(image, 64, 64, {255, 0, 0, 255}));
    EXPECT_TRUE(PixelIs(image, 64, 30, BACKGROUND));
    EXPECT_TRUE(PixelIs(image, 30, 64, BACKGROUND));
    int red = 0;
    MeanRowOf(image, {255, 0, 0, 255}, &red);
    // At 22 pixels a unit the 2-unit quad is 44 on a side, 1936 pixels in all; the margin of 300
    // allows for edges that fall between pixels.
    EXPECT_NEAR(red, 44 * 44, 300);
    int green = 0;
    const float greenRow = MeanRowOf(image, {0, 255, 0, 255}, &green);
    EXPECT_GT(green, 20);
    // Rows count from the top: upside down, the green quad would average near 108 instead of 20.
    EXPECT_LT(greenRow, 30.0f);
    EXPECT_TRUE(PixelIs(image, 108, 20, {0, 255, 0, 255}));
}

TEST_P(GlRender, LitFacesAreShadedFlatByTheLight) {
    SceneObject& sun = world->ActiveScene().CreateObject("Sun");
    // Light travelling right and ahead: the box's left face (towards -X) is lit, its right face is not.
    sun.transform.SetLocalRotation(engine::math::Euler(0, 60, 0));
    sun.AddComponent<engine::DirectionalLight>().color = glm::vec4(1.0f);
    renderer->settings.ambientColor = {0.2f, 0.2f, 0.2f, 1.0f};
    MeshRenderer& box = Add(ProceduralMesh::Box({2, 2, 2}), {0, 0, 6}, {1, 0, 0, 1}, "Lit");
    // Turned 45 degrees, the box shows an upright edge at the centre with a side face on each
    // hand. The light's direction is (0.87, 0, 0.5): against the left normal (-0.71, 0, -0.71) it
    // gives 0.97, against the right one (0.71, 0, -0.71) -0.26, which counts as no light.
    box.GetTransform().SetLocalRotation(engine::math::Euler(0, 45, 0));
    const PixelImage image = Draw();
    const glm::u8vec4 left = image.At(52, 64), right = image.At(76, 64);
    EXPECT_GT(left.r, right.r + 40) << int(left.r) << " vs " << int(right.r);
    EXPECT_NEAR(right.r, 51, 3) << "the unlit face shows the ambient colour only";
    for (glm::u8vec4 p : {left, right}) {
        EXPECT_EQ(p.g, 0);
        EXPECT_EQ(p.b, 0);
    }
    // Flat: every pixel of a face has the same colour.
    EXPECT_TRUE(PixelIs(image, 50, 60, left, 1));
    EXPECT_TRUE(PixelIs(image, 78, 70, right, 1));
}

TEST_P(GlRender, ADoubleSidedSurfaceIsLitOnTheSideSeen) {
    SceneObject& sun = world->ActiveScene().CreateObject("Sun");
    // Light travelling ahead, away from the camera: whatever faces the camera is lit.
    sun.AddComponent<engine::DirectionalLight>().color = glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
    renderer->settings.ambientColor = {0.2f, 0.2f, 0.2f, 1.0f};
    MeshRenderer& front = Add(ProceduralMesh::Quad(1.5f, 1.5f), {-1.2f, 0, 6}, {1, 0, 0, 1}, "Lit");
    MeshRenderer& back = Add(ProceduralMesh::Quad(1.5f, 1.5f), {1.2f, 0, 6}, {1, 0, 0, 1}, "Lit");
    // Half a turn shows the camera the quad's back, which would be culled if the material weren't
    // double-sided.
    back.GetTransform().SetLocalRotation(engine::math::Euler(0, 180, 0));
    for (MeshRenderer* r : {&front, &back})
        r->DrawnMaterial()->doubleSided = true;
    const PixelImage image = Draw();
    const glm::u8vec4 seenFront = image.At(64 - 26, 64), seenBack = image.At(64 + 26, 64);
    EXPECT_NEAR(seenFront.r, 178, 4) << "ambient 0.2 plus light 0.5";
    // Shaded by its unturned normal, the back would face away from the light and show only the
    // ambient 51.
    EXPECT_TRUE(PixelIs(image, 64 + 26, 64, seenFront, 2))
        << "the back, seen, takes the light as the front does: " << int(seenBack.r);
}

TEST_P(GlRender, TheSkyIsAGradientBehindOpaqueAndUnderTransparentSurfaces) {
    camera->clearMode = Camera::ClearMode::Sky;
    camera->skyTopColor = {0, 0, 1, 1};
    camera->skyBottomColor = {1, 1, 1, 1};
    Add(ProceduralMesh::Quad(2, 2), {0, 0, 5}, {1, 0, 0, 1});
    // Half-transparent black over the lower left corner of the sky.
    MeshRenderer& veil = Add(ProceduralMesh::Quad(2, 2), {-2.5f, -2.5f, 5}, {0, 0, 0, 0.5f});
    veil.DrawnMaterial()->transparent = true;
    const PixelImage image = Draw();
    EXPECT_TRUE(PixelIs(image, 64, 0, {0, 0, 255, 255}, 4));
    EXPECT_TRUE(PixelIs(image, 64, SIZE - 1, {255, 255, 255, 255}, 4));
    EXPECT_TRUE(PixelIs(image, 10, 64, {128, 128, 255, 255}, 4));
    EXPECT_TRUE(PixelIs(image, 64, 64, {255, 0, 0, 255}));
    // The gradient changes by row only, so the far right of row 120 tells what the sky behind the
    // veil is; half-transparent black halves it.
    const glm::u8vec4 sky = image.At(127, 120), veiled = image.At(0, 120);
    EXPECT_TRUE(Near(veiled, sky / glm::u8vec4(2), 3))
        << int(veiled.r) << "," << int(veiled.g) << "," << int(veiled.b);
}

TEST_P(GlRender, TheWorldBendPullsFarGeometryDown) {
    const glm::u8vec4 red{255, 0, 0, 255}, green{0, 255, 0, 255};
    Add(ProceduralMesh::Quad(20, 20), {0, 0, 100}, {1, 0, 0, 1});
    Add(ProceduralMesh::Quad(1, 1), {-1.5f, 0, 5}, {0, 1, 0, 1});
    const PixelImage flat = Draw();
    const float farFlat = MeanRowOf(flat, red), nearFlat = MeanRowOf(flat, green);
    EXPECT_NEAR(farFlat, 63.5f, 1.0f);

    // Set through the renderer's globals, not on a material: bending starts at depth 10, between
    // the green quad at 5 and the red one at 100.
    renderer->Globals().SetFloat("_G_WorldCurveStart", 10.0f);
    renderer->Globals().SetFloat("_G_WorldCurveStrength", 1.0f);
    const PixelImage bent = Draw();
    // 90 units past the start: 0.002 * 90^2 = 16.2 units down at depth 100, where the view is 115 units tall.
    EXPECT_NEAR(MeanRowOf(bent, red) - farFlat, 16.2f / 115.47f * SIZE, 2.0f);
    EXPECT_FLOAT_EQ(MeanRowOf(bent, green), nearFlat) << "nearer than the start: not bent";

    renderer->Globals().SetFloat("_G_WorldCurveStrength", 0.0f);
    EXPECT_FLOAT_EQ(MeanRowOf(Draw(), red), farFlat);
}

TEST_P(GlRender, CamerasDrawInDepthOrderIntoTheirViewports) {
    camera->backgroundColor = {0, 0, 1, 1};
    SceneObject& second = world->ActiveScene().CreateObject("Second");
    Camera& right = second.AddComponent<Camera>();
    right.clearMode = Camera::ClearMode::Color;
    right.backgroundColor = {0, 1, 0, 1};
    // x, y, width and height as fractions of the view: the right half, columns 64 to 127.
    right.viewportRect = {0.5f, 0.0f, 0.5f, 1.0f};
    right.depth = 1.0f;
    PixelImage image = Draw();
    EXPECT_TRUE(PixelIs(image, 20, 64, {0, 0, 255, 255}));
    EXPECT_TRUE(PixelIs(image, 100, 64, {0, 255, 0, 255}));
    EXPECT_EQ(renderer->Stats().cameras, 2);

    // Drawn last, the full-view camera covers the other.
    camera->depth = 2.0f;
    image = Draw();
    EXPECT_TRUE(PixelIs(image, 100, 64, {0, 0, 255, 255}));
}

TEST_P(GlRender, TransparentSurfacesBlendFromBackToFront) {
    camera->backgroundColor = {0, 0, 0, 1};
    // Nearer one first: drawing in creation order would put blue over red.
    MeshRenderer& nearer = Add(ProceduralMesh::Quad(4, 4), {0, 0, 6}, {1, 0, 0, 0.5f});
    MeshRenderer& farther = Add(ProceduralMesh::Quad(8, 8), {0, 0, 8}, {0, 0, 1, 0.5f});
    nearer.DrawnMaterial()->transparent = true;
    farther.DrawnMaterial()->transparent = true;
    const PixelImage image = Draw();
    // Blue over black gives (0, 0, 128), then red over that (128, 0, 64). The other order would
    // end at (64, 0, 128).
    EXPECT_TRUE(PixelIs(image, 64, 64, {128, 0, 64, 255}, 3));
    // 44 rows above the centre is past the nearer quad, which reaches 37, but within the farther
    // one's 55, so blue alone shows.
    EXPECT_TRUE(PixelIs(image, 64, 20, {0, 0, 128, 255}, 3));
}

TEST_P(GlRender, MeshAndMaterialChangesReachTheNextFrame) {
    Mesh quad = ProceduralMesh::Quad(2, 2);
    quad.SetColors(std::vector<glm::vec4>(4, glm::vec4(1, 0, 0, 1)));
    MeshRenderer& r = Add(std::move(quad), {0, 0, 5}, {1, 1, 1, 1});
    EXPECT_TRUE(PixelIs(Draw(), 64, 64, {255, 0, 0, 255}));

    // Edits the mesh after it has been drawn once: the change has to reach the copy the GPU draws
    // from.
    for (glm::vec4& c : r.mesh->EditColors())
        c = {0, 1, 0, 1};
    EXPECT_TRUE(PixelIs(Draw(), 64, 64, {0, 255, 0, 255}));

    // Smaller, the quad no longer reaches 15 pixels from the centre.
    EXPECT_TRUE(PixelIs(Draw(), 64, 50, {0, 255, 0, 255}));
    // A quarter of the size shrinks the reach from 22 pixels to 5.5, which uncovers row 50, 14
    // above the centre.
    for (glm::vec3& p : r.mesh->EditPositions())
        p *= 0.25f;
    PixelImage image = Draw();
    EXPECT_TRUE(PixelIs(image, 64, 64, {0, 255, 0, 255}));
    EXPECT_TRUE(PixelIs(image, 64, 50, BACKGROUND));

    // Material and vertex colour multiply: green 1 * 0.5 gives 128.
    r.DrawnMaterial()->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
    EXPECT_TRUE(PixelIs(Draw(), 64, 64, {0, 128, 0, 255}));
}

TEST_P(GlRender, TexturesAreSampledFromTheLowerLeftCorner) {
    engine::PixelImage pixels(2, 2);
    pixels.Set(0, 0, {255, 0, 0, 255});   // top left
    pixels.Set(1, 0, {0, 255, 0, 255});   // top right
    pixels.Set(0, 1, {0, 0, 255, 255});   // bottom left
    pixels.Set(1, 1, {255, 255, 0, 255}); // bottom right
    MeshRenderer& r = Add(ProceduralMesh::Quad(2, 2), {0, 0, 5}, {1, 1, 1, 1});
    r.DrawnMaterial()->SetMainTexture(std::make_shared<engine::Texture>(pixels));
    const PixelImage image = Draw();
    // The quad's 44 pixels make each texel 22 wide, so 10 either way from the centre falls within
    // one texel each. Image rows run down and texture coordinates up; the corners must still come
    // out where the image has them.
    EXPECT_TRUE(PixelIs(image, 54, 54, {255, 0, 0, 255}));
    EXPECT_TRUE(PixelIs(image, 74, 54, {0, 255, 0, 255}));
    EXPECT_TRUE(PixelIs(image, 54, 74, {0, 0, 255, 255}));
    EXPECT_TRUE(PixelIs(image, 74, 74, {255, 255, 0, 255}));
}

TEST_P(GlRender, AnUntexturedSurfaceLooksAsIfItsTextureWereWhite) {
    // Untextured materials draw with a twin shader that skips the texture fetch; the picture must not
    // change. In a row: a quad without a texture, one with a white one, one with a texture of no pixels;
    // the lit shader's row above, the unlit one's below.
    const glm::vec4 colour{0.8f, 0.4f, 0.2f, 1.0f};
    engine::PixelImage white(1, 1);
    white.Set(0, 0, {255, 255, 255, 255});
    const std::pair<const char*, float> rows[] = {{"Lit", 0.8f}, {"Unlit", -0.8f}};
    for (const auto& [shader, y] : rows) {
        Add(ProceduralMesh::Quad(1, 1), {-1.5f, y, 5}, colour, shader);
        Add(ProceduralMesh::Quad(1, 1), {0, y, 5}, colour, shader)
            .DrawnMaterial()
            ->SetMainTexture(std::make_shared<engine::Texture>(white));
        Add(ProceduralMesh::Quad(1, 1), {1.5f, y, 5}, colour, shader)
            .DrawnMaterial()
            ->SetMainTexture(std::make_shared<engine::Texture>(engine::PixelImage{}));
    }
    const PixelImage image = Draw();
    // The rows' offset of 0.8 units at depth 5 is 18 pixels, the columns' 1.5 units are 33.
    for (const int row : {64 - 18, 64 + 18}) {
        SCOPED_TRACE(row);
        // The white-textured quad in the middle is the yardstick for its neighbours. Comparing
        // within a row avoids spelling out the lit shader's result.
        const glm::u8vec4 textured = image.At(64, row);
        // Keeps the two comparisons below from passing on three quads that were never drawn.
        EXPECT_FALSE(Near(textured, BACKGROUND, 4));
        EXPECT_TRUE(PixelIs(image, 64 - 33, row, textured, 1));
        EXPECT_TRUE(PixelIs(image, 64 + 33, row, textured, 1));
    }
}

TEST_P(GlRender, WaterMovesWithTime) {
    // Raised and tilted down, the camera sees water in the whole lower half, which is what the
    // count below covers.
    cameraObject->transform.SetLocalPosition({0, 3, 0});
    cameraObject->transform.LookAt({0, 0, 10});
    Add(ProceduralMesh::Plane(20, 40, 20, 40), {0, 0, 15}, {0.2f, 0.5f, 0.9f, 1.0f}, "Water");
    const PixelImage first = Draw();
    const glm::u8vec4 p = first.At(64, 100);
    EXPECT_GT(p.b, p.r) << "water is blue-ish";
    EXPECT_FALSE(Near(p, BACKGROUND, 4));
    world->RunFrames(20);
    const PixelImage later = Draw();
    int changed = 0;
    for (int y = 64; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x)
            changed += !Near(first.At(x, y), later.At(x, y), 0);
    EXPECT_GT(changed, 100) << "the surface moves";
}

TEST_P(GlRender, AFillBarShowsItsAmountAlongItsTextureCoordinate) {
    // No light and full ambient: the colours come out as given.
    renderer->settings.ambientColor = {1, 1, 1, 1};
    MeshRenderer& bar = Add(ProceduralMesh::Quad(2, 2), {0, 0, 5}, {1, 0, 0, 1}, "Fill");
    engine::Material& m = *bar.DrawnMaterial();
    m.SetColor("_EmptyColor", {0, 0, 1, 1});
    m.SetFloat("_FillAmount", 0.25f);
    // The quad spans about 44 pixels round the centre, u running 0..1 from left to right.
    PixelImage image = Draw();
    // Column 46 is at u = 0.1, below the 0.25 filled; column 60 at 0.42 and column 82 at 0.92 are
    // past it.
    EXPECT_TRUE(PixelIs(image, 64 - 18, 64, {255, 0, 0, 255}));
    EXPECT_TRUE(PixelIs(image, 64 - 4, 64, {0, 0, 255, 255}));
    EXPECT_TRUE(PixelIs(image, 64 + 18, 64, {0, 0, 255, 255}));
    m.SetFloat("_FillAmount", 1.0f);
    image = Draw();
    EXPECT_TRUE(PixelIs(image, 64 + 20, 64, {255, 0, 0, 255})) << "full reaches the very end";
    m.SetFloat("_FillAmount", 0.0f);
    image = Draw();
    // At 0 not even a sliver may stay filled near the left end, here u = 0.06.
    EXPECT_TRUE(PixelIs(image, 64 - 20, 64, {0, 0, 255, 255}));
}

TEST_P(GlRender, EveryBuiltInShaderBuilds) {
    testsupport::LogCapture log;
    EXPECT_EQ(renderer->BuildAllShaders(), std::vector<std::string>{});
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
    EXPECT_GE(renderer->Shaders().Names().size(), 5u);
}

TEST_P(GlRender, ABrokenShaderIsReportedWithItsLogAndDrawsAsTheFallback) {
    struct Case {
        const char* name;
        std::string vertex;
        std::string fragment;
        const char* problem;
    };
    // A sound vertex stage built on the shared declarations, so each failure comes from the
    // fragment stage. The first case uses an unknown name and can't compile; the second calls a
    // function that is declared but never defined, which compiles and fails at linking.
    const std::string vertex =
        engine::ShaderLibrary::CommonVertex() +
        "void main() { gl_Position = uProjection * BendWorld(uView * (uModel * vec4(aPosition, 1.0))); }\n";
    const Case cases[] = {
        {"Broken", vertex, "out vec4 fragColor;\nvoid main() { fragColor = vec4(1.0) + undefinedThing; }\n",
         "Shader 'Broken': the fragment stage does not compile"},
        {"Unlinked", vertex,
         "vec4 Declared();\nout vec4 fragColor;\nvoid main() { fragColor = Declared(); }\n",
         "Shader 'Unlinked': the program does not link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        renderer->Shaders().Register({c.name, c.vertex, c.fragment, {}});
        const std::vector<std::string> failed = renderer->BuildAllShaders();
        // Looked up rather than compared as a list: Broken stays registered while Unlinked is
        // tried.
        EXPECT_NE(std::find(failed.begin(), failed.end(), c.name), failed.end());
        ASSERT_EQ(log.Count(engine::LogLevel::Error, c.problem), 1) << log.Dump();
        // The driver's own words follow the name.
        for (const engine::LogLine& line : log.Lines())
            if (line.text.find(c.problem) != std::string::npos) {
                // More than 10 characters must come after the expected text, or the driver's log
                // is missing.
                EXPECT_GT(line.text.size(), std::string(c.problem).size() + 10);
            }

        MeshRenderer& r = Add(ProceduralMesh::Quad(2, 2), {0, 0, 5}, {1, 1, 1, 1}, c.name);
        EXPECT_TRUE(PixelIs(Draw(), 64, 64, {255, 0, 255, 255}));
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.problem), 1) << "reported once, not every frame";
        r.Object().Destroy();
        world->Frame();
    }
}

TEST_P(GlRender, AScreenshotIsThePresentedFrameTheRightWayUp) {
    testsupport::TempDir dir;
    testsupport::LogCapture log;
    // Only in the upper half of the picture.
    Add(ProceduralMesh::Quad(20, 5), {0, 2, 5}, {1, 0, 0, 1});
    const std::string path = (dir / "shot.png").string();
    renderer->RequestScreenshot(path);
    EXPECT_TRUE(renderer->ScreenshotPending());
    world->Frame();
    renderer->Present();
    EXPECT_FALSE(renderer->ScreenshotPending());
    EXPECT_TRUE(log.Contains("Screenshot written: " + path)) << log.Dump();
    std::optional<PixelImage> shot = PixelImage::Load(path);
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(shot->Width(), SIZE);
    EXPECT_EQ(shot->Height(), SIZE);
    // The quad spans heights -0.5 to 4.5, from beyond the top edge down to about row 75. Were the
    // file upside down, row 30 would be background and row 100 red.
    EXPECT_TRUE(PixelIs(*shot, 64, 30, {255, 0, 0, 255}));
    EXPECT_TRUE(PixelIs(*shot, 64, 100, BACKGROUND));
}

TEST_P(GlRender, TheViewIsLetterboxedToTheReferenceAspect) {
    // Replace the square test window with a letterboxed one.
    world.reset();
    // Same order as in TearDown. The fixture's camera and cameraObject went with the old world, so
    // the test makes its own.
    window.reset();
    window = engine::Window::Create(TestWindow(GetParam(), 9.0f / 16.0f));
    ASSERT_NE(window, nullptr);
    world = std::make_unique<Engine>(true);
    renderer = &world->AddSystem(Renderer::CreateForWindow(*window));
    renderer->SetAutoPresent(false);
    SceneObject& o = world->ActiveScene().CreateObject("Camera");
    Camera& c = o.AddComponent<Camera>();
    c.clearMode = Camera::ClearMode::Color;
    c.backgroundColor = {1, 1, 1, 1};

    const engine::PixelRect view = renderer->View();
    // 128 * 9/16 = 72 columns, with (128 - 72) / 2 = 28 left on each side.
    EXPECT_EQ(view.x, 28);
    EXPECT_EQ(view.width, 72);
    EXPECT_EQ(view.height, SIZE);
    world->Frame();
    PixelImage image;
    ASSERT_TRUE(renderer->ReadPixels(image));
    // The camera clears to white, so black can only be the bars. Columns 27 and 28, then 99 and
    // 100, pin both borders to the pixel.
    EXPECT_TRUE(PixelIs(image, 5, 64, {0, 0, 0, 255}));
    EXPECT_TRUE(PixelIs(image, 27, 64, {0, 0, 0, 255}));
    EXPECT_TRUE(PixelIs(image, 28, 64, {255, 255, 255, 255}));
    EXPECT_TRUE(PixelIs(image, 99, 64, {255, 255, 255, 255}));
    EXPECT_TRUE(PixelIs(image, 100, 64, {0, 0, 0, 255}));
    EXPECT_NEAR(c.Aspect(), 72.0f / 128.0f, 1e-6f);
}

// The parameter is TestWindow's gles flag, and the lambda puts the context's name in the test's.
// The suite's tests further down are run too, as googletest instantiates them wherever they're
// defined.
INSTANTIATE_TEST_SUITE_P(Contexts, GlRender, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& context) {
                             return context.param ? "Gles30" : "Gl33";
                         });

// Copies of one mesh in one material go in a single instanced draw, and the picture is the one they make
// drawn one by one (each with a material of its own, which keeps them apart), to the byte.
TEST_P(GlRender, CopiesInOneMaterialDrawAtOnceAndLookAsIfDrawnApart) {
    world->ActiveScene().CreateObject("Sun").AddComponent<engine::DirectionalLight>();
    auto mesh = std::make_shared<Mesh>(ProceduralMesh::Box({1.0f, 1.0f, 1.0f}));
    auto shared = std::make_shared<Material>("Lit");
    shared->SetColor({0.9f, 0.6f, 0.2f, 1.0f});
    struct Copy {
        glm::vec3 position;
        float turn;
        glm::vec3 scale;
    };
    // Overlapping, turned and unevenly scaled, so the depth test and the normal matrix both show.
    const Copy copies[] = {
        {{-1.5f, -1.0f, 6.0f}, 10.0f, {1, 1, 1}},   {{0.0f, -1.0f, 6.5f}, 35.0f, {1.5f, 0.5f, 1}},
        {{1.5f, -1.0f, 7.0f}, 60.0f, {1, 2, 1}},    {{-1.0f, 1.0f, 8.0f}, 80.0f, {0.5f, 0.5f, 3}},
        {{0.8f, 1.2f, 5.5f}, 120.0f, {1, 1, 0.4f}}, {{0.3f, 0.2f, 6.2f}, 200.0f, {0.8f, 1.3f, 0.8f}}};
    std::vector<MeshRenderer*> renderers;
    for (const Copy& c : copies) {
        SceneObject& o = world->ActiveScene().CreateObject("Copy");
        o.transform.SetLocalPosition(c.position);
        o.transform.SetLocalRotation(engine::math::Euler(20.0f, c.turn, 0.0f));
        o.transform.SetLocalScale(c.scale);
        renderers.push_back(&o.AddComponent<MeshRenderer>(mesh, shared));
    }
    const PixelImage together = Draw();
    EXPECT_EQ(renderer->Stats().drawCalls, 1);
    // Gives each renderer a material of its own with the same values, so nothing but the grouping
    // changes.
    for (MeshRenderer* r : renderers)
        r->OwnMaterial();
    const PixelImage apart = Draw();
    EXPECT_EQ(renderer->Stats().drawCalls, 6);
    int background = 0;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x)
            background += apart.At(x, y) == BACKGROUND;
    // Two empty pictures would match as well, so the copies must show: they have to cover over a
    // tenth of the picture, yet not all of it.
    EXPECT_GT(background, 0);
    EXPECT_LT(background, SIZE * SIZE * 9 / 10);
    EXPECT_TRUE(together.Data() == apart.Data()) << "the instanced draw changed the picture";
}

// The first frames build the library's shaders one a frame, after drawing, so no later frame waits for a
// compile; a shader registered later is built the same way.
TEST_P(GlRender, ShadersAreBuiltOneAFrameUntilNoneIsLeft) {
    const int shaders = static_cast<int>(renderer->Shaders().Names().size());
    int frames = 0;
    // Draws once before asking, and gives up after shaders + 2 frames, so a build that never ends
    // fails the test instead of hanging it. With 5 shaders it stops at 7, while the check below
    // allows 6, one to spare.
    for (; frames < shaders + 2 && (frames == 0 || renderer->ShadersPending()); ++frames)
        Draw();
    EXPECT_FALSE(renderer->ShadersPending());
    EXPECT_LE(frames, shaders + 1);
    Draw();
    EXPECT_FALSE(renderer->ShadersPending()) << "a built library stays built";

    engine::ShaderSource late = *renderer->Shaders().Find("Unlit");
    late.name = "Late";
    renderer->Shaders().Register(late);
    Draw();
    // The late shader takes two frames: it is still pending after the first and done after the
    // second.
    EXPECT_TRUE(renderer->ShadersPending());
    Draw();
    EXPECT_FALSE(renderer->ShadersPending());
}
