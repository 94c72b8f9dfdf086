// The boat's own effects, made in code: the explosion of a crash, the splash of a respawn, the wake that
// follows the boat on the water and the spray at its bow. The explosion and the splash are templates of
// one-shot particle bursts (they emit once and fade); the boat creates them under the effects container,
// so the container's Reset clears them. The wake is three soft-edged ribbons lying flat on the water, one
// from each side of the stern and a wide foam trail between them; the spray is drawn by the distance the
// bow travels, so a boat at rest throws none.
// Peers: BoatBuilder gives every boat these; Boat spawns the templates; BoatVisual restarts the wake after
// a spawn and turns the spray off and on around a reset.
#pragma once

#include "engine/core/Template.h"

#include <memory>

namespace engine {
class Material;
class SceneObject;
} // namespace engine

namespace game {

class BoatEffects {
public:
    static constexpr const char* EXPLOSION = "Explosion";
    static constexpr const char* WATER_SPLASH = "WaterSplash";
    static constexpr const char* SPRAY = "Spray";
    static constexpr const char* DEBRIS = "Debris"; // the explosion's bits of the boat

    // Bursts of fire, a flash, smoke, flying debris and thrown water; gone after about 1.6 s.
    static engine::Template Explosion();
    // A crown of droplets thrown up and a ring of foam spreading on the water; gone after about 1 s.
    static engine::Template WaterSplash();
    // The wake ribbons, as children of `wake` (the boat's effects object).
    static void BuildWake(engine::SceneObject& wake);
    // The bow spray, a child of `visual` (the boat's presentation object).
    static void BuildSpray(engine::SceneObject& visual);
    // Seconds until every particle of the explosion has died.
    static float ExplosionLifetime();

    // The wake's look: the trail shader over a band that is opaque in the middle and fades to nothing at
    // both edges, so a ribbon has no hard sides.
    static std::shared_ptr<engine::Material> WakeMaterial();
};

} // namespace game
