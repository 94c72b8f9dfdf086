// Particles and trails drawn through a real GL context (offscreen), with GL 3.3 core and GLES 3.0.
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "tests/engine/render/GlTestWindow.h"

using engine::ParticleSystem;
using engine::TrailRenderer;
using testsupport::CountPixels;
using testsupport::PixelIs;

namespace {

// Adds emitters that put out an exact, motionless set of particles, so a test can name the pixels
// they cover.
class GlEffects : public testsupport::GlTestWindow {
protected:
    ParticleSystem& AddParticle(glm::vec3 at, glm::vec4 colour, float size) {
        engine::SceneObject& o = world->ActiveScene().CreateObject("Sparks");
        o.transform.SetLocalPosition(at);
        ParticleSystem& p = o.AddComponent<ParticleSystem>();
        // No steady emission: the burst at time 0 is the only source, which keeps the particle
        // count exact.
        p.rateOverTime = 0.0f;
        p.bursts = {{0.0f, 1}};
        // Without speed a particle stays at its birthplace, and the long lifetime keeps it alive
        // for the few frames a test draws.
        p.startSpeed = 0.0f;
        p.startLifetime = 100.0f;
        p.startSize = size;
        p.startColor = colour;
        p.shape.shape = ParticleSystem::Shape::Point;
        return p;
    }
};

} // namespace

TEST_P(GlEffects, ParticlesAreSoftRoundQuadsFacingTheCameraInTheirColour) {
    // 60 degrees vertical at depth 5: a 2-unit particle spans about 44 pixels around the centre.
    AddParticle({0, 0, 5}, {1, 0, 0, 1}, 2.0f);
    // One unit at depth 5 is 64 / (5 * tan 30) = 22 pixels, so (2, 2) lands 44 right of and above
    // the centre, at (108, 20).
    AddParticle({2, 2, 5}, {0, 1, 0, 1}, 1.0f);
    const engine::PixelImage image = Draw();
    EXPECT_TRUE(PixelIs(image, 64, 64, {255, 0, 0, 255}));
    EXPECT_TRUE(PixelIs(image, 108, 20, {0, 255, 0, 255}));
    // The default particle fades out to its rim: a quad's corner shows the background.
    EXPECT_TRUE(PixelIs(image, 64 - 20, 64 - 20, BACKGROUND));
    // 34 pixels above the centre, past the red quad's half size of 22.
    EXPECT_TRUE(PixelIs(image, 64, 30, BACKGROUND));
    EXPECT_EQ(renderer->Stats().drawCalls, 2) << "one draw per system";
    EXPECT_EQ(renderer->Stats().particles, 2);
}

TEST_P(GlEffects, ManyParticlesOfOneSystemTakeOneDrawAndTheirOwnMaterial) {
    ParticleSystem& p = AddParticle({0, 0, 6}, {0, 0, 1, 1}, 0.3f);
    p.bursts = {{0.0f, 300}};
    p.shape.shape = ParticleSystem::Shape::Box;
    p.shape.boxSize = {3, 3, 0};
    // Square, untextured quads: the whole quad takes the colour.
    p.material = std::make_shared<engine::Material>("Particle");
    p.material->transparent = true;
    p.material->doubleSided = true;
    const engine::PixelImage image = Draw();
    EXPECT_EQ(renderer->Stats().drawCalls, 1);
    EXPECT_EQ(renderer->Stats().particles, 300);
    EXPECT_EQ(renderer->Stats().triangles, 600);
    const int blue = CountPixels(image, {0, 0, 255, 255});
    EXPECT_GT(blue, 1500);
    // At depth 6 a unit is 18.5 pixels: the 3-unit box reaches 28 pixels from the centre and a
    // particle adds under 3, so the picture's top 20 rows must stay empty.
    EXPECT_EQ(CountPixels(image, {0, 0, 255, 255}, 8, 0, 0, 128, 20), 0) << "nothing beyond the box";
}

TEST_P(GlEffects, ATrailDrawsARibbonBehindItsObject) {
    engine::SceneObject& boat = world->ActiveScene().CreateObject("Boat");
    boat.transform.SetLocalPosition({-2, 0, 5});
    TrailRenderer& trail = boat.AddComponent<TrailRenderer>();
    trail.time = 10.0f;
    trail.minVertexDistance = 0.2f;
    trail.widthMultiplier = 0.5f;
    trail.colorGradient = engine::ColorGradient(glm::vec4(0, 1, 0, 1));
    // 21 steps carry the boat from x = -2 to 2, with a frame after each so the trail can follow.
    for (int i = 0; i <= 20; ++i) {
        glm::vec3 position = boat.transform.LocalPosition();
        position.x = -2.0f + 0.2f * static_cast<float>(i);
        boat.transform.SetLocalPosition(position);
        world->Frame();
        renderer->Present();
    }
    const engine::PixelImage side = Draw();
    EXPECT_TRUE(PixelIs(side, 64, 64, {0, 255, 0, 255}));
    EXPECT_TRUE(PixelIs(side, 30, 64, {0, 255, 0, 255}));
    // The ribbon is 0.5 units, 11 pixels, wide; row 40 is 24 above its middle.
    EXPECT_TRUE(PixelIs(side, 64, 40, BACKGROUND));
    EXPECT_EQ(renderer->Stats().drawCalls, 1);

    // Lying flat on the water, the same ribbon is seen edge-on from the side and in full from above.
    trail.alignment = TrailRenderer::Alignment::Fixed;
    trail.alignmentAxis = {0, 1, 0};
    // The camera, at height 0, looks along the ribbon's plane, so hardly a pixel shows.
    EXPECT_LT(CountPixels(Draw(), {0, 255, 0, 255}), 10);
    cameraObject->transform.SetLocalPosition({0, 6, 5});
    // Looking straight down, the view needs another up vector than Y, which would be parallel to
    // it. From 6 units up the ribbon is about 74 by 9 pixels, some 680 in all.
    cameraObject->transform.LookAt({0, 0, 5}, {0, 0, 1});
    const engine::PixelImage above = Draw();
    EXPECT_TRUE(PixelIs(above, 64, 64, {0, 255, 0, 255}));
    EXPECT_GT(CountPixels(above, {0, 255, 0, 255}), 500);
}

INSTANTIATE_TEST_SUITE_P(Contexts, GlEffects, ::testing::Values(false, true), testsupport::ContextName);
