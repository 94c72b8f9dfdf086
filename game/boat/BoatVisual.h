// The boat's presentation object: what the boat looks like and how its look answers the boat's events. It
// wears the model of the selected skin (ApplyVisual swaps it in place, keeping where the boat is and what it
// is doing), sets the parameters of the model's animator when the model has one, turns the particle
// systems below its object off and on again around a reset, and restarts the wake trails under `boatVFX`
// when the boat has finished spawning, so the wake never draws a streak from where the boat was before.
// The boat hides its object on a crash and shows it again on reset, and drops its model object
// (`boatVisual`) from above when it respawns; the respawn drop also switches the wake object off.
// Hooks: none of its own; Init subscribes to the boat's events. Peers: Boat (calls Init and drives it);
// the visual controller dresses it with the selected skin through ApplyVisual; delayed calls run on the
// TweenManager, on real time.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/RandomStream.h"
#include "engine/tween/TweenHandle.h"

#include <memory>
#include <random>
#include <vector>

namespace engine {
class Animator;
class Material;
class SceneObject;
} // namespace engine

namespace game {

class Boat;
class BoatVisualData;

class BoatVisual : public engine::Component {
public:
    // Real seconds the particles stay off after a reset, and the wake after a finished spawn.
    static constexpr float PARTICLES_OFF_TIME = 0.05f;
    static constexpr float TRAILS_OFF_TIME = 0.05f;

    Boat* boat = nullptr;                                 // set by Init
    engine::SceneObject* boatVisual = nullptr;            // the current model, below this object
    engine::SceneObject* boatVFX = nullptr;               // the wake effects object
    std::shared_ptr<engine::Material> boatVisualMaterial; // the model material of the scene data; may be null
    // Draws of the animator's "random"; seed it for reproducible runs.
    engine::RandomStream random{std::random_device{}()};

    // Called once by the boat when the boat is created: subscribes to its events.
    void Init(Boat& t);
    // Puts the skin on the boat: its model (if it has one) replaces the current one at the same place, with
    // the skin's texture on the model's own material; the boat's BoatAudio takes the skin's sounds; the
    // animator's "random" is drawn again.
    void ApplyVisual(const BoatVisualData& data);

    // The model's animator, or null.
    engine::Animator* GetAnimator() const;
    void UpdateAnimationRandom();
    // Stop or play every particle system on this object and below it, depth first.
    void DisableParticles();
    void EnableParticles();
    // Does nothing; the reset's off-and-on is DisableParticles and EnableParticles.
    void ResetParticles() {}
    void OnStoppedMoving();
    void OnInputStart();
    // Empties every active trail below `boatVFX` and stops it emitting; they emit again TRAILS_OFF_TIME real
    // seconds later.
    void ResetTrails();

private:
    void Boat_OnFirstMove();
    void Boat_OnCrashed();
    void Boat_OnWin();
    void Boat_OnReset();
    void Boat_OnFinishedSpawn();

    std::vector<engine::Subscription> subscriptions;
    engine::TweenHandle particlesBack;
    engine::TweenHandle trailsBack;
};

} // namespace game
