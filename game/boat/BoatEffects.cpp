#include "game/boat/BoatEffects.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PixelImage.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"

#include <cmath>

namespace game {

namespace {

using engine::ColorGradient;
using engine::FloatCurve;
using engine::ParticleSystem;

constexpr glm::vec4 FLASH{1.0f, 0.93f, 0.65f, 0.8f};
constexpr glm::vec4 FIRE_HOT{1.0f, 0.9f, 0.45f, 1.0f};
constexpr glm::vec4 FIRE{0.98f, 0.55f, 0.2f, 1.0f};
constexpr glm::vec4 FIRE_DARK{0.85f, 0.25f, 0.16f, 1.0f};
constexpr glm::vec4 SMOKE{0.46f, 0.46f, 0.5f, 0.75f};
constexpr glm::vec4 DEBRIS_A{0.49f, 0.33f, 0.21f, 1.0f};
constexpr glm::vec4 DEBRIS_B{0.23f, 0.24f, 0.27f, 1.0f};
constexpr glm::vec4 WATER{0.86f, 0.95f, 1.0f, 0.95f};
constexpr glm::vec4 WATER_DEEP{0.62f, 0.84f, 0.96f, 0.9f};
constexpr glm::vec4 FOAM{1.0f, 1.0f, 1.0f, 0.85f};

glm::vec4 Clear(glm::vec4 c) {
    return {c.r, c.g, c.b, 0.0f};
}

// A one-shot burst: emits `count` at once, never loops, drawn in world space so it stays where it was made.
ParticleSystem& Burst(engine::SceneObject& parent, const char* name, int count, float lifetime) {
    engine::SceneObject& object = parent.CreateChild(name);
    auto& system = object.AddComponent<ParticleSystem>();
    system.looping = false;
    system.duration = lifetime;
    system.rateOverTime = 0.0f;
    system.bursts = {{0.0f, count}};
    system.maxParticles = count;
    system.simulationSpace = ParticleSystem::SimulationSpace::World;
    return system;
}

// Seconds the longest-lived particle of each burst lives.
constexpr float FLASH_LIFE = 0.3f;
constexpr float FIRE_LIFE = 0.75f;
constexpr float SMOKE_LIFE = 1.6f;
constexpr float DEBRIS_LIFE = 1.3f;
constexpr float SPLASH_LIFE = 1.0f;

std::shared_ptr<engine::Texture> SoftBand() {
    constexpr int SIZE = 32;
    engine::PixelImage image(1, SIZE, {255, 255, 255, 0});
    for (int y = 0; y < SIZE; ++y) {
        const float across = (static_cast<float>(y) + 0.5f) / SIZE * 2.0f - 1.0f; // -1 .. 1
        const float a = 1.0f - glm::smoothstep(0.35f, 1.0f, std::abs(across));
        image.Set(0, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255.0f))});
    }
    auto texture = std::make_shared<engine::Texture>(std::move(image), "Wake band");
    texture->SetFilter(engine::Texture::Filter::Linear);
    return texture;
}

void Trail(engine::SceneObject& wake, const char* name, glm::vec3 at, float startWidth, float endWidth,
           float alpha, float seconds, const std::shared_ptr<engine::Material>& material) {
    engine::SceneObject& object = wake.CreateChild(name);
    object.transform.SetLocalPosition(at);
    auto& trail = object.AddComponent<engine::TrailRenderer>();
    trail.alignment = engine::TrailRenderer::Alignment::Fixed;
    trail.alignmentAxis = {0.0f, 1.0f, 0.0f};
    trail.time = seconds;
    trail.minVertexDistance = 0.12f;
    trail.maxPoints = 128;
    trail.SetWidths(startWidth, endWidth);
    trail.colorGradient = ColorGradient({{0.0f, glm::vec4(1.0f, 1.0f, 1.0f, alpha)},
                                         {0.35f, glm::vec4(1.0f, 1.0f, 1.0f, alpha * 0.6f)},
                                         {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}});
    trail.material = material;
}

} // namespace

std::shared_ptr<engine::Material> BoatEffects::WakeMaterial() {
    auto material = std::make_shared<engine::Material>(engine::ShaderLibrary::PARTICLE, "Wake");
    material->transparent = true;
    material->renderQueue = engine::Material::QUEUE_TRANSPARENT;
    material->doubleSided = true;
    material->SetMainTexture(SoftBand());
    return material;
}

float BoatEffects::ExplosionLifetime() {
    return std::max({FLASH_LIFE, FIRE_LIFE, SMOKE_LIFE, DEBRIS_LIFE});
}

engine::Template BoatEffects::Explosion() {
    return engine::Template(EXPLOSION, [](engine::SceneObject& root) {
        // A flash that swells and is gone in a blink.
        ParticleSystem& flash = Burst(root, "Flash", 2, FLASH_LIFE);
        flash.startLifetime = {0.22f, FLASH_LIFE};
        flash.startSpeed = 0.0f;
        flash.startSize = {1.6f, 2.0f};
        flash.startColor = FLASH;
        flash.shape.shape = ParticleSystem::Shape::Point;
        flash.sizeOverLife = FloatCurve::Line(0.0f, 0.6f, 1.0f, 1.4f);
        flash.colorOverLife = ColorGradient::Between(glm::vec4(1.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
        // High enough that the quad never dips into the water, which would cut it off flat.
        flash.Object().transform.SetLocalPosition({0.0f, 1.1f, 0.0f});

        // A ball of fire bursting up and out of the water and rising, yellow to red to nothing. Thrown
        // upwards only: fire sent down would be cut off flat by the water.
        ParticleSystem& fire = Burst(root, "Fire", 32, FIRE_LIFE);
        fire.startLifetime = {0.4f, FIRE_LIFE};
        fire.startSpeed = {2.5f, 5.0f};
        fire.startSize = {0.55f, 1.0f};
        fire.startColor = {FIRE_HOT, FIRE};
        fire.gravity = {0.0f, 2.0f, 0.0f};
        fire.shape.shape = ParticleSystem::Shape::Cone;
        fire.shape.angle = 70.0f;
        fire.shape.radius = 0.4f;
        fire.Object().transform.SetEulerAngles({-90.0f, 0.0f, 0.0f});
        fire.sizeOverLife = FloatCurve({{0.0f, 0.5f}, {0.25f, 1.2f}, {1.0f, 0.3f}});
        fire.colorOverLife = ColorGradient(
            {{0.0f, glm::vec4(1.0f)}, {0.5f, FIRE_DARK / FIRE}, {1.0f, Clear(FIRE_DARK / FIRE)}});
        fire.Object().transform.SetLocalPosition({0.0f, 0.45f, 0.0f});

        // Smoke that billows up slowly after the fire.
        ParticleSystem& smoke = Burst(root, "Smoke", 14, SMOKE_LIFE);
        smoke.startLifetime = {1.0f, SMOKE_LIFE};
        smoke.startSpeed = {0.6f, 1.8f};
        smoke.startSize = {0.7f, 1.2f};
        smoke.startColor = SMOKE;
        smoke.gravity = {0.0f, 1.6f, 0.0f};
        smoke.shape.shape = ParticleSystem::Shape::Cone;
        smoke.shape.angle = 50.0f;
        smoke.shape.radius = 0.4f;
        smoke.Object().transform.SetEulerAngles({-90.0f, 0.0f, 0.0f});
        smoke.sizeOverLife = FloatCurve::Line(0.0f, 0.6f, 1.0f, 2.2f);
        // Fading in over the fire, then paling as it thins out.
        smoke.colorOverLife = ColorGradient({{0.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)},
                                             {0.15f, glm::vec4(1.0f)},
                                             {1.0f, glm::vec4(1.6f, 1.6f, 1.6f, 0.0f)}});
        smoke.Object().transform.SetLocalPosition({0.0f, 0.8f, 0.0f});

        // Bits of the boat flung up and out, falling back into the river.
        ParticleSystem& debris = Burst(root, DEBRIS, 18, DEBRIS_LIFE);
        debris.startLifetime = {0.8f, DEBRIS_LIFE};
        debris.startSpeed = {4.0f, 7.5f};
        debris.startSize = {0.1f, 0.22f};
        debris.startColor = {DEBRIS_A, DEBRIS_B};
        debris.gravity = {0.0f, -16.0f, 0.0f};
        debris.shape.shape = ParticleSystem::Shape::Cone;
        debris.shape.angle = 55.0f;
        debris.shape.radius = 0.3f;
        debris.shape.randomizeDirection = 0.2f;
        // The cone throws along +Z; turned to throw upwards.
        debris.Object().transform.SetEulerAngles({-90.0f, 0.0f, 0.0f});
        debris.Object().transform.SetLocalPosition({0.0f, 0.3f, 0.0f});

        // Water thrown up around the wreck.
        ParticleSystem& water = Burst(root, "Water", 24, SPLASH_LIFE);
        water.startLifetime = {0.6f, SPLASH_LIFE};
        water.startSpeed = {3.0f, 5.5f};
        water.startSize = {0.16f, 0.3f};
        water.startColor = {WATER, WATER_DEEP};
        water.gravity = {0.0f, -14.0f, 0.0f};
        water.shape.shape = ParticleSystem::Shape::Cone;
        water.shape.angle = 40.0f;
        water.shape.radius = 0.6f;
        water.sizeOverLife = FloatCurve::Line(0.0f, 1.0f, 1.0f, 0.5f);
        water.Object().transform.SetEulerAngles({-90.0f, 0.0f, 0.0f});
    });
}

engine::Template BoatEffects::WaterSplash() {
    return engine::Template(WATER_SPLASH, [](engine::SceneObject& root) {
        // A crown of droplets thrown up as the boat lands.
        ParticleSystem& crown = Burst(root, "Crown", 36, SPLASH_LIFE);
        crown.startLifetime = {0.55f, SPLASH_LIFE};
        crown.startSpeed = {2.5f, 5.0f};
        crown.startSize = {0.14f, 0.28f};
        crown.startColor = {WATER, WATER_DEEP};
        crown.gravity = {0.0f, -13.0f, 0.0f};
        crown.shape.shape = ParticleSystem::Shape::Cone;
        crown.shape.angle = 38.0f;
        crown.shape.radius = 0.7f;
        crown.sizeOverLife = FloatCurve::Line(0.0f, 1.0f, 1.0f, 0.4f);
        crown.Object().transform.SetEulerAngles({-90.0f, 0.0f, 0.0f});

        // A ring of foam spreading on the water and fading.
        ParticleSystem& ring = Burst(root, "Foam", 22, 0.8f);
        ring.startLifetime = {0.5f, 0.8f};
        ring.startSpeed = {1.2f, 2.0f};
        ring.startSize = {0.35f, 0.55f};
        ring.startColor = FOAM;
        ring.shape.shape = ParticleSystem::Shape::Sphere;
        ring.shape.radius = 0.8f;
        ring.shape.fromSurface = true;
        ring.sizeOverLife = FloatCurve::Line(0.0f, 0.8f, 1.0f, 1.6f);
        ring.colorOverLife = ColorGradient::Between(glm::vec4(1.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
        // Flattened onto the water: the sphere's directions lose their height.
        ring.Object().transform.SetLocalScale({1.0f, 0.05f, 1.0f});
        ring.Object().transform.SetLocalPosition({0.0f, 0.05f, 0.0f});
    });
}

void BoatEffects::BuildWake(engine::SceneObject& wake) {
    const std::shared_ptr<engine::Material> material = WakeMaterial();
    // Above the water's swell and the level's track ribbon (0.05 up) even with the stern down as the bow
    // lifts, so the ribbons never sink into either.
    Trail(wake, "WakeFoam", {0.0f, 0.14f, -0.55f}, 0.7f, 2.2f, 0.5f, 1.1f, material);
    Trail(wake, "WakeLeft", {-0.3f, 0.15f, -0.6f}, 0.24f, 0.8f, 0.9f, 0.9f, material);
    Trail(wake, "WakeRight", {0.3f, 0.15f, -0.6f}, 0.24f, 0.8f, 0.9f, 0.9f, material);
}

void BoatEffects::BuildSpray(engine::SceneObject& visual) {
    engine::SceneObject& object = visual.CreateChild(SPRAY);
    object.transform.SetLocalPosition({0.0f, 0.08f, 0.72f});
    // Thrown up and out to both sides of the bow.
    object.transform.SetEulerAngles({-60.0f, 0.0f, 0.0f});
    auto& spray = object.AddComponent<ParticleSystem>();
    spray.looping = true;
    spray.duration = 1.0f;
    spray.rateOverTime = 0.0f;
    spray.rateOverDistance = 7.0f;
    spray.startLifetime = {0.3f, 0.55f};
    spray.startSpeed = {1.2f, 2.2f};
    spray.startSize = {0.08f, 0.16f};
    spray.startColor = {FOAM, WATER};
    spray.gravity = {0.0f, -9.0f, 0.0f};
    spray.simulationSpace = ParticleSystem::SimulationSpace::World;
    spray.maxParticles = 64;
    spray.shape.shape = ParticleSystem::Shape::Cone;
    spray.shape.angle = 50.0f;
    spray.shape.radius = 0.2f;
    spray.colorOverLife = ColorGradient::Between(glm::vec4(1.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
}

} // namespace game
