// The driver's first-draw states are readied one a frame, once every program is built, without touching the
// picture. Runs on SDL's offscreen driver, with GL 3.3 core and GLES 3.0.
#include "engine/render/ShaderWarmup.h"

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/ShaderLibrary.h"
#include "tests/engine/render/GlTestWindow.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using ShaderWarmupTest = testsupport::GlTestWindow;

// Surface shaders but the fallback, each culled or double-sided: opaque, opaque instanced copies, blended;
// with a nearest and a linear texture where the shader samples one. Then the sky.
int SurfaceStates(const engine::ShaderLibrary& library) {
    int states = 0;
    for (const std::string& name : library.Names()) {
        const engine::ShaderSource& source = *library.Find(name);
        if (name == engine::ShaderLibrary::FALLBACK || !engine::ShaderLibrary::DrawsSurfaces(source))
            continue;
        states += 6 * (library.SamplesMainTexture(source) ? 2 : 1);
    }
    return states + 1;
}

} // namespace

TEST_P(ShaderWarmupTest, EverySurfaceStateIsDrawnOnceWithoutChangingThePicture) {
    // Something in front of the camera where the warm-up's triangle would land were it drawn.
    auto material = std::make_shared<engine::Material>("Unlit");
    material->SetColor({0.9f, 0.2f, 0.1f, 1.0f});
    engine::SceneObject& quad = world->ActiveScene().CreateObject("Quad");
    quad.transform.SetLocalPosition({0.3f, 0.0f, 4.0f});
    quad.AddComponent<engine::MeshRenderer>(
        std::make_shared<engine::Mesh>(engine::ProceduralMesh::Box(glm::vec3(1.0f))), material);

    std::vector<engine::PixelImage> pictures;
    int frames = 0;
    for (; frames < 400 && !renderer->Warmup().Done(renderer->Shaders()); ++frames)
        pictures.push_back(Draw());
    ASSERT_TRUE(renderer->Warmup().Done(renderer->Shaders()));
    EXPECT_EQ(renderer->Warmup().Drawn(), SurfaceStates(renderer->Shaders()));
    // One frame builds a program, or readies one state, so the warm-up takes a frame per state after them.
    EXPECT_GE(frames, SurfaceStates(renderer->Shaders()));
    const engine::PixelImage after = Draw();
    for (std::size_t i = 0; i < pictures.size(); ++i)
        ASSERT_TRUE(pictures[i].Data() == after.Data()) << "frame " << i + 1 << " differs";
    EXPECT_GT(testsupport::CountPixels(after, {230, 51, 26, 255}), 0) << "the cube is in the picture";
}

TEST(ShaderWarmupPlan, EveryShaderMaterialsDrawWithIsWarmedAndTexturedOnesInBothFilters) {
    const engine::ShaderLibrary library;
    struct Case {
        const char* shader;
        bool surfaces, samples;
    };
    const Case cases[] = {
        {"Lit", true, true},      {"Lit/Untextured", true, false},
        {"Unlit", true, true},    {"Unlit/Untextured", true, false},
        {"Particle", true, true}, {"Water", true, false},
        {"Fill", true, false},    {engine::ShaderLibrary::SKY, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shader);
        const engine::ShaderSource* source = library.Find(c.shader);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(engine::ShaderLibrary::DrawsSurfaces(*source), c.surfaces);
        EXPECT_EQ(library.SamplesMainTexture(*source), c.samples);
    }
}

TEST_P(ShaderWarmupTest, ANewShaderAndANewContextAreWarmedAgain) {
    while (!renderer->Warmup().Done(renderer->Shaders()))
        Draw();
    const int before = renderer->Warmup().Drawn();
    renderer->Shaders().Register({"Extra",
                                  engine::ShaderLibrary::CommonVertex() + R"(
void main() { gl_Position = uProjection * BendWorld(uView * (uModel * vec4(aPosition, 1.0))); }
)",
                                  "out vec4 fragColor;\nvoid main() { fragColor = vec4(1.0); }\n",
                                  {}});
    // The frames after a change build the new program, then warm every shader's states again.
    for (int i = 0; i < 400 && !renderer->Warmup().Done(renderer->Shaders()); ++i)
        Draw();
    EXPECT_EQ(renderer->Warmup().Drawn(), before + SurfaceStates(renderer->Shaders()));

    ASSERT_TRUE(window->RecreateContext());
    renderer->ContextReplaced();
    EXPECT_FALSE(renderer->Warmup().Done(renderer->Shaders()));
    EXPECT_EQ(renderer->Warmup().Drawn(), 0);
    for (int i = 0; i < 400 && !renderer->Warmup().Done(renderer->Shaders()); ++i)
        Draw();
    EXPECT_EQ(renderer->Warmup().Drawn(), SurfaceStates(renderer->Shaders()));
}

INSTANTIATE_TEST_SUITE_P(Contexts, ShaderWarmupTest, ::testing::Values(false, true),
                         testsupport::ContextName);
