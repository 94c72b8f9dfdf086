/*
 * Builds the boat in one pass: the root object's components first, then the visual and wake
 * children, and last the pointers and templates that tie them to `Boat`. The optional inputs each
 * have a fallback, so a scene without tuning or models still gets a complete object tree.
 */
#include "game/boat/BoatBuilder.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/KinematicBody.h"
#include "engine/render/ModelLibrary.h"
#include "game/boat/Boat.h"
#include "game/boat/BoatAudio.h"
#include "game/boat/BoatEffects.h"
#include "game/boat/BoatInput.h"
#include "game/boat/BoatTuning.h"
#include "game/boat/BoatVisual.h"
#include "game/core/StaticHelper.h"
#include "game/level/PropTemplates.h"

namespace game {

Boat& BoatBuilder::Build(engine::Scene& scene, const Options& options) {
    const BoatTuning defaults;
    // Both operands are const lvalues, so this binds without a copy; `defaults` must stay in scope
    // while the hull is sized.
    const BoatTuning& hullFrom = options.tuning ? *options.tuning : defaults;
    engine::SceneObject& boatObject = scene.CreateObject("Boat");
    boatObject.AddComponent<engine::KinematicBody>();
    // The hull along the boat's forward axis, as long and as wide as the boat.
    auto& hull = boatObject.AddComponent<engine::CapsuleCollider>();
    hull.direction = engine::CapsuleDirection::Z;
    hull.radius = hullFrom.hullWidth * 0.5f;
    hull.height = hullFrom.hullLength;
    auto& boat = boatObject.AddComponent<Boat>();
    // Runs before the assignments below, so whatever they set wins over the tuning.
    if (options.tuning) options.tuning->ApplyTo(boat);
    if (options.withInput) boatObject.AddComponent<BoatInput>();
    boatObject.AddComponent<BoatAudio>();
    // The skins ship stop sounds; the boat plays them.
    boat.swiming = true;

    engine::SceneObject& visualObject = boatObject.CreateChild("BoatVisual");
    auto& visual = visualObject.AddComponent<BoatVisual>();
    visual.boatVisual = &visualObject.CreateChild("Model");
    if (options.models) options.models->Instantiate(DEFAULT_MODEL, *visual.boatVisual);
    BoatEffects::BuildSpray(visualObject);
    // A child of the boat rather than of "BoatVisual", so moving or turning the visual alone
    // leaves the wake in place.
    engine::SceneObject& wake = boatObject.CreateChild("Wake");
    BoatEffects::BuildWake(wake);
    visual.boatVFX = &wake;
    boat.boatVisual = &visual;
    boat.boatVFX = &wake;
    boat.explosionPrefab = BoatEffects::Explosion();
    boat.waterSplashParticlesPrefab = BoatEffects::WaterSplash();
    // The fallback builds nothing, but leaves the prefab a named template, since `Boat` doesn't
    // list this one as allowed to be empty.
    boat.trashbagPrefab = options.models ? PropTemplates::TrashbagTemplate(*options.models)
                                         : engine::Template("Trashbag", [](engine::SceneObject&) {});
    // BoatAudio's OnCreate subscribes only if this slot is filled; a second Build replaces the
    // earlier boat here.
    StaticHelper::boat = &boat;
    return boat;
}

} // namespace game
