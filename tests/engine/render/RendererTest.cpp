#include "engine/render/Renderer.h"
#include "engine/core/Engine.h"
#include "engine/math/SpaceMath.h"
#include "engine/render/Camera.h"
#include "engine/render/DemoScene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "tests/support/LogCapture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <utility>
#include <vector>

using engine::Camera;
using engine::Engine;
using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;
using engine::ProceduralMesh;
using engine::Renderer;
using engine::SceneObject;

namespace {

// The headless renderer runs the same collection, sorting and statistics as the GL one.
class NullRendererTest : public ::testing::Test {
protected:
    NullRendererTest() : renderer(engine.AddSystem(Renderer::CreateNull())) {
        cameraObject.AddComponent<Camera>();
    }

    MeshRenderer& AddObject(std::shared_ptr<Material> material, std::shared_ptr<Mesh> mesh = nullptr,
                            int layer = 0) {
        SceneObject& o = engine.ActiveScene().CreateObject("Object");
        o.layer = layer;
        o.transform.SetLocalPosition({0, 0, 10});
        return o.AddComponent<MeshRenderer>(mesh ? mesh : box, std::move(material));
    }

    // Members are initialized in the order they are declared. The engine has to come first,
    // because the renderer and the camera object are both made from it.
    Engine engine{true};
    Renderer& renderer;
    SceneObject& cameraObject = engine.ActiveScene().CreateObject("Camera");
    std::shared_ptr<Mesh> box = std::make_shared<Mesh>(ProceduralMesh::Box({1, 1, 1}));
};

} // namespace

TEST_F(NullRendererTest, OpaqueDrawsAreGroupedByShaderAndMaterial) {
    auto red = std::make_shared<Material>("Lit");
    auto blue = std::make_shared<Material>("Lit");
    auto sea = std::make_shared<Material>("Water");
    // Interleaved on purpose: sorting must still switch each material only once.
    for (int i = 0; i < 3; ++i) {
        AddObject(red);
        AddObject(blue);
        AddObject(sea);
    }
    engine.Frame();
    const engine::RenderStats& s = renderer.Stats();
    EXPECT_EQ(s.cameras, 1);
    // The three boxes of each material go in one instanced draw.
    EXPECT_EQ(s.drawCalls, 3);
    EXPECT_EQ(s.triangles, 9 * 12);
    // Two shaders and three materials.
    EXPECT_EQ(s.stateChanges, 2 + 3);
}

// Each frame's sort starts from the last frame's order. Whatever changed in between (depths reshuffled,
// renderers switched off and on, a second camera drawing in between), the copies of each mesh in each
// material still come out side by side: one draw per pair and one switch per material, as on a first frame.
TEST_F(NullRendererTest, DrawsStayGroupedWhateverChangesBetweenFrames) {
    cameraObject.GetComponent<Camera>()->depth = 0;
    SceneObject& side = engine.ActiveScene().CreateObject("Side camera");
    side.AddComponent<Camera>().depth = 1;
    side.transform.SetLocalRotation(engine::math::Euler(0, 180, 0));
    const std::shared_ptr<Material> materials[] = {std::make_shared<Material>("Lit"),
                                                   std::make_shared<Material>("Lit"),
                                                   std::make_shared<Material>("Lit")};
    const std::shared_ptr<Mesh> meshes[] = {box, std::make_shared<Mesh>(ProceduralMesh::Box({1, 2, 1}))};
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < 60; ++i)
        renderers.push_back(&AddObject(materials[i % 3], meshes[(i / 3) % 2]));
    // The side camera looks the other way and sees only the ones placed behind.
    std::uint32_t state = 12345u;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int frame = 0; frame < 40; ++frame) {
        std::set<std::pair<int, int>> front, back;
        std::set<int> frontMaterials, backMaterials;
        for (int i = 0; i < 60; ++i) {
            MeshRenderer& r = *renderers[static_cast<std::size_t>(i)];
            r.SetEnabled(next() % 5 != 0);
            const bool behind = next() % 4 == 0;
            const float depth = 5.0f + static_cast<float>(next() % 40);
            r.GetTransform().SetLocalPosition({0, 0, behind ? -depth : depth});
            if (!r.IsEnabled()) continue;
            (behind ? back : front).insert({i % 3, (i / 3) % 2});
            (behind ? backMaterials : frontMaterials).insert(i % 3);
        }
        engine.Frame();
        SCOPED_TRACE(frame);
        EXPECT_EQ(renderer.Stats().cameras, 2);
        EXPECT_EQ(renderer.Stats().drawCalls, static_cast<int>(front.size() + back.size()));
        const int shaders = (front.empty() ? 0 : 1) + (back.empty() ? 0 : 1);
        EXPECT_EQ(renderer.Stats().stateChanges,
                  shaders + static_cast<int>(frontMaterials.size() + backMaterials.size()));
    }
}

TEST_F(NullRendererTest, OnlyVisibleEnabledRenderersOnCulledLayersDraw) {
    auto m = std::make_shared<Material>();
    // Only this first object can be drawn. The others fail for one reason each: a layer the camera
    // leaves out, a disabled renderer, an inactive object, and no material.
    AddObject(m);
    AddObject(m, nullptr, 5);
    AddObject(m).SetEnabled(false);
    AddObject(m).Object().SetActive(false);
    AddObject(nullptr);
    Camera& camera = *cameraObject.GetComponent<Camera>();
    camera.cullingMask = ~engine::Layers::Mask(5);
    engine.Frame();
    EXPECT_EQ(renderer.Stats().drawCalls, 1);

    // A second camera that sees only layer 5 draws after the first.
    SceneObject& second = engine.ActiveScene().CreateObject("Overlay");
    Camera& overlay = second.AddComponent<Camera>();
    overlay.cullingMask = engine::Layers::Mask(5);
    overlay.depth = 1.0f;
    // Each camera draws one object, so the figures add up over the cameras of a frame. They also
    // start again each frame, or the draw from the frame before would make this 3.
    engine.Frame();
    EXPECT_EQ(renderer.Stats().cameras, 2);
    EXPECT_EQ(renderer.Stats().drawCalls, 2);

    camera.SetEnabled(false);
    overlay.SetEnabled(false);
    // With no camera enabled the statistics must still be reset, not left at the previous frame's
    // values.
    engine.Frame();
    EXPECT_EQ(renderer.Stats().cameras, 0);
    EXPECT_EQ(renderer.Stats().drawCalls, 0);
}

// With the world flat; CullingFollowsTheWorldBend has the bent cases.
TEST_F(NullRendererTest, RenderersOutsideTheViewAreSkipped) {
    struct Case {
        const char* what;
        glm::vec3 position;
        glm::vec3 scale;
        bool drawn;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 10}, {1, 1, 1}, true},
        {"behind", {0, 0, -10}, {1, 1, 1}, false},
        {"just behind, but reaching forward", {0, 0, -1}, {1, 1, 4}, true},
        {"far left", {-100, 0, 10}, {1, 1, 1}, false},
        {"far right", {100, 0, 10}, {1, 1, 1}, false},
        {"below the view", {0, -100, 10}, {1, 1, 1}, false},
        {"above the view", {0, 100, 10}, {1, 1, 1}, false},
        {"beyond the far plane", {0, 0, 2000}, {1, 1, 1}, false},
        {"beyond the far plane, but huge", {0, 0, 2000}, {3000, 1, 3000}, true},
    };
    auto m = std::make_shared<Material>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeshRenderer& r = AddObject(m);
        r.GetTransform().SetLocalPosition(c.position);
        r.GetTransform().SetLocalScale(c.scale);
        engine.Frame();
        EXPECT_EQ(renderer.Stats().drawCalls, c.drawn ? 1 : 0);
        EXPECT_EQ(renderer.Stats().culled, c.drawn ? 0 : 1);
        r.Object().Destroy();
        engine.Frame();
    }
}

// The culling sphere is kept between frames; whatever moves or reshapes a drawn renderer must reach it.
TEST_F(NullRendererTest, CullingFollowsChangesAfterAFrameWasDrawn) {
    struct Case {
        const char* what;
        std::function<void(SceneObject& parent, MeshRenderer& r)> change;
        bool drawn;
    };
    const std::vector<Case> cases = {
        {"nothing", [](SceneObject&, MeshRenderer&) {}, true},
        {"the parent moves behind",
         [](SceneObject& p, MeshRenderer&) {
             glm::vec3 position = p.transform.LocalPosition();
             position.z = -20;
             p.transform.SetLocalPosition(position);
         },
         false},
        {"the parent turns away",
         [](SceneObject& p, MeshRenderer&) { p.transform.SetLocalRotation(engine::math::Euler(0, 180, 0)); },
         false},
        {"the renderer's object moves behind",
         [](SceneObject&, MeshRenderer& r) {
             glm::vec3 position = r.GetTransform().LocalPosition();
             position.z = -20;
             r.GetTransform().SetLocalPosition(position);
         },
         false},
        {"the mesh grows until it reaches back into view",
         [](SceneObject& p, MeshRenderer& r) {
             glm::vec3 position = p.transform.LocalPosition();
             position.z = -20;
             p.transform.SetLocalPosition(position);
             (void)r.Bounds();
             for (glm::vec3& point : r.mesh->EditPositions())
                 point.z *= 60.0f;
         },
         true},
        {"the renderer gets a mesh far to the side",
         [](SceneObject&, MeshRenderer& r) {
             r.mesh = std::make_shared<Mesh>(ProceduralMesh::Box({1, 1, 1}));
             for (glm::vec3& p : r.mesh->EditPositions())
                 p.x += 500.0f;
         },
         false},
        {"the object moves to a parent behind",
         [this](SceneObject&, MeshRenderer& r) {
             SceneObject& behind = engine.ActiveScene().CreateObject("Behind");
             behind.transform.SetLocalPosition({0, 0, -40});
             r.Object().SetParent(&behind, false);
         },
         false},
    };
    auto m = std::make_shared<Material>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& parent = engine.ActiveScene().CreateObject("Parent");
        SceneObject& child = parent.CreateChild("Child");
        child.transform.SetLocalPosition({0, 0, 10});
        MeshRenderer& r =
            child.AddComponent<MeshRenderer>(std::make_shared<Mesh>(ProceduralMesh::Box({1, 1, 1})), m);
        engine.Frame();
        ASSERT_EQ(renderer.Stats().drawCalls, 1);
        c.change(parent, r);
        engine.Frame();
        EXPECT_EQ(renderer.Stats().drawCalls, c.drawn ? 1 : 0);
        EXPECT_EQ(renderer.Stats().culled, c.drawn ? 0 : 1);
        SceneObject* top = &child;
        while (top->Parent())
            top = top->Parent();
        if (top != &parent) top->Destroy();
        parent.Destroy();
        engine.Frame();
    }
}

TEST_F(NullRendererTest, BrokenMeshesAndUnknownShadersAreReportedOnce) {
    testsupport::LogCapture log;
    auto broken = std::make_shared<Mesh>("Raft");
    broken->SetPositions({{0, 0, 0}, {1, 0, 0}});
    // Two positions allow only the indices 0 and 1, so index 2 makes the mesh invalid.
    broken->SetTriangles({0, 1, 2});
    AddObject(std::make_shared<Material>(), broken);
    auto odd = std::make_shared<Material>("Glow", "Neon");
    AddObject(odd);
    // Both faults are met again in each of the three frames, but one message apiece is expected.
    engine.RunFrames(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Mesh 'Raft' is not drawn: triangle index 2 out of range"),
              1)
        << log.Dump();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "unknown shader 'Glow'"), 1) << log.Dump();
    // The unknown shader still draws (with the fallback); the broken mesh does not.
    EXPECT_EQ(renderer.Stats().drawCalls, 1);

    // Mended, the mesh draws; broken again, it is reported again.
    broken->EditPositions().push_back({0, 0, 1});
    engine.Frame();
    // The added third position makes index 2 valid, so the mesh now draws beside the object with
    // the unknown shader.
    EXPECT_EQ(renderer.Stats().drawCalls, 2);
    broken->SetTriangles({0, 1, 9});
    engine.Frame();
    // The capture has run since the start of the test, so 2 is the first report and one new one.
    // Drawing successfully in between has to forget the earlier report.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Mesh 'Raft' is not drawn"), 2);
}

TEST_F(NullRendererTest, HeadlessScreenshotsWarnAndWriteNothing) {
    testsupport::LogCapture log;
    renderer.RequestScreenshot("shot.png");
    // The request is turned down at once, with its warning, and nothing is left waiting for the
    // next frame.
    EXPECT_FALSE(renderer.ScreenshotPending());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Screenshot 'shot.png' not written"), 1);
    engine.Frame();
}

TEST_F(NullRendererTest, DemoSceneDrawsEveryShape) {
    cameraObject.GetComponent<Camera>()->SetEnabled(false);
    engine::DemoScene::Build(engine.ActiveScene(), 12);
    engine.Frame();
    // Ground, water and the shapes, all in the demo camera's view; the twelve shapes are eight pairings of
    // mesh and material, one draw each.
    EXPECT_EQ(renderer.Stats().cameras, 1);
    EXPECT_EQ(renderer.Stats().drawCalls, 8 + 2);
    EXPECT_EQ(renderer.Stats().culled, 0);
}

TEST(ShaderGlobals, ValuesAreKeptByNameAndChangesBumpTheVersion) {
    auto renderer = Renderer::CreateNull();
    engine::ShaderGlobals& g = renderer->Globals();
    // A name that was never set gives the caller's fallback.
    EXPECT_FLOAT_EQ(g.GetFloat("_G_WorldCurveStart", -1.0f), -1.0f);
    const std::uint64_t fresh = g.Version();
    g.SetFloat("_G_WorldCurveStart", 60.0f);
    g.SetFloat("_G_WorldCurveStrength", 1.0f);
    const std::uint64_t set = g.Version();
    EXPECT_GT(set, fresh);
    // Setting a value equal to the stored one keeps the version, so anyone comparing versions sees
    // no change.
    g.SetFloat("_G_WorldCurveStart", 60.0f);
    EXPECT_EQ(g.Version(), set) << "an unchanged value needs no upload";
    g.SetColor("_G_Tint", {1, 0.5f, 0, 1});
    EXPECT_FLOAT_EQ(g.GetFloat("_G_WorldCurveStart"), 60.0f);
    EXPECT_EQ(g.GetVector("_G_Tint"), glm::vec4(1, 0.5f, 0, 1));
    // Three names were set, one of them twice, so a repeated name replaces its entry and adds
    // none.
    EXPECT_EQ(g.Entries().size(), 3u);
}

TEST(Material, SharedUntilARendererAsksForItsOwnCopy) {
    Engine engine(true);
    auto shared = std::make_shared<Material>("Lit", "Obstacles");
    shared->SetColor({1, 0, 0, 1});
    shared->SetFloat("_FillAmount", 0.5f);
    SceneObject& a = engine.ActiveScene().CreateObject("A");
    SceneObject& b = engine.ActiveScene().CreateObject("B");
    // Only the materials are compared and no frame is run, so the renderers need no mesh.
    MeshRenderer& ra = a.AddComponent<MeshRenderer>(nullptr, shared);
    MeshRenderer& rb = b.AddComponent<MeshRenderer>(nullptr, shared);

    // Changing the material after both renderers were made must reach both, which shows that they
    // hold the same object and not copies.
    shared->SetColor({0, 1, 0, 1});
    EXPECT_EQ(ra.DrawnMaterial()->Color(), glm::vec4(0, 1, 0, 1));
    // Asking for an own material copies the shared one as it is now. From here on changes to it
    // stay with this renderer, while the other keeps green.
    ra.OwnMaterial().SetColor({0, 0, 1, 1});
    EXPECT_EQ(ra.DrawnMaterial()->Color(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(rb.DrawnMaterial()->Color(), glm::vec4(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(ra.DrawnMaterial()->GetFloat("_FillAmount"), 0.5f) << "the copy keeps every property";
    // The renderer draws its copy but still remembers the shared material it was given.
    EXPECT_EQ(ra.SharedMaterial(), shared);
    // A texture property is not a float; asking for one gives the fallback.
    shared->SetTexture("_MainTex", engine::Texture::Solid({1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(shared->GetFloat("_MainTex", -2.0f), -2.0f);
    EXPECT_NE(shared->MainTexture(), nullptr);
}

TEST(Texture, TexelsCountFromTheLowerLeftCorner) {
    engine::PixelImage image(4, 2, {0, 0, 0, 255});
    image.Set(0, 1, {255, 0, 0, 255}); // bottom row, rows stored from the top
    engine::Texture texture(image);
    // Row 0 from the bottom is stored row 1 in this image of two rows, so the red pixel is found
    // here. Bytes are scaled so that 255 becomes 1.
    EXPECT_EQ(texture.TexelFromBottom(0, 0), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(texture.TexelFromBottom(0, 1), glm::vec4(0, 0, 0, 1));
}

// Culling sees the world as the shaders bend it: far geometry that the bend drops below the view is left
// out, and geometry above the view that the bend brings down into it is kept.
TEST_F(NullRendererTest, CullingFollowsTheWorldBend) {
    struct Case {
        const char* what;
        glm::vec3 position; // in front of the camera, which looks down +Z from the origin
        float strength;
        bool drawn;
    };
    // A 60 degree view spans +-115 units of height at depth 200; the bend starts at depth 60, so strength s
    // lowers a point at depth 200 by s * 0.002 * 140^2 = s * 39.2 units.
    const Case cases[] = {
        {"in view, flat world", {0, -60, 200}, 0.0f, true},
        {"in view, bent but still in view", {0, -60, 200}, 1.0f, true},
        {"bent below the view", {0, -60, 200}, 5.0f, false},
        {"above the view, flat world", {0, 150, 200}, 0.0f, false},
        {"above the view, bent into it", {0, 150, 200}, 5.0f, true},
        {"near, before the bend starts", {0, -10, 20}, 50.0f, true},
    };
    auto m = std::make_shared<Material>();
    MeshRenderer& r = AddObject(m);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        r.Object().transform.SetLocalPosition(c.position);
        renderer.Globals().SetFloat("_G_WorldCurveStart", 60.0f);
        renderer.Globals().SetFloat("_G_WorldCurveStrength", c.strength);
        engine.Frame();
        EXPECT_EQ(renderer.Stats().drawCalls, c.drawn ? 1 : 0);
        EXPECT_EQ(renderer.Stats().culled, c.drawn ? 0 : 1);
    }
}

TEST_F(NullRendererTest, AFarMeshIsDrawnWhereTheRendererIsSmallOnScreen) {
    // The 1-unit box's bounding sphere (radius ~0.87) under the default 60 degree view of a 1280 pixel
    // high drawable: ~960 pixels / depth, so about 19 pixels at depth 50 and 8 at depth 120.
    auto far = std::make_shared<Mesh>(ProceduralMesh::Cylinder(0.5f, 1.0f, 4));
    struct Case {
        float depth;
        bool withFarMesh;
        long long triangles;
    };
    const Case cases[] = {
        {10.0f, true, 12}, // near: the full mesh
        {50.0f, true, 12}, // still over the threshold
        {120.0f, true, static_cast<long long>(far->TriangleCount())},
        {120.0f, false, 12}, // without a twin, the mesh at every distance
    };
    for (const Case& c : cases) {
        Engine world{true};
        Renderer& r = world.AddSystem(Renderer::CreateNull());
        world.ActiveScene().CreateObject("Camera").AddComponent<Camera>();
        SceneObject& o = world.ActiveScene().CreateObject("Object");
        o.transform.SetLocalPosition({0, 0, c.depth});
        MeshRenderer& mr = o.AddComponent<MeshRenderer>(box, std::make_shared<Material>("Lit"));
        if (c.withFarMesh) mr.farMesh = far;
        world.Frame();
        EXPECT_EQ(r.Stats().triangles, c.triangles) << "depth " << c.depth;
        EXPECT_EQ(r.Stats().drawCalls, 1);
    }
}

TEST_F(NullRendererTest, NearAndFarCopiesOfOneMeshDrawAsTwoGroups) {
    auto material = std::make_shared<Material>("Lit");
    auto far = std::make_shared<Mesh>(ProceduralMesh::Cylinder(0.5f, 1.0f, 4));
    for (float depth : {5.0f, 6.0f, 150.0f, 160.0f, 170.0f}) {
        MeshRenderer& r = AddObject(material);
        r.Object().transform.SetLocalPosition({0, 0, depth});
        r.farMesh = far;
    }
    engine.Frame();
    EXPECT_EQ(renderer.Stats().drawCalls, 2);
    EXPECT_EQ(renderer.Stats().triangles, 2 * 12 + 3 * static_cast<long long>(far->TriangleCount()));
}
