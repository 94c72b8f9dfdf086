/*
 * Answers the boat's events with animator parameters and with effects that are switched off and
 * brought back shortly after. The animator is looked up from the current model at each use, so a
 * model swapped in by ApplyVisual is driven from then on and no pointer to the old one's animator
 * is kept. Each of the two delayed restarts has its own handle, so a particle restart and a trail
 * restart can wait side by side.
 */
#include "game/boat/BoatVisual.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/TweenManager.h"
#include "game/boat/Boat.h"
#include "game/boat/BoatAudio.h"
#include "game/boat/BoatVisualData.h"

namespace game {

namespace {

// Every particle system of `object` and below it, depth first, inactive ones included: a system switched
// off with its object still has to be stopped, or it plays again when the object comes back.
std::vector<engine::ParticleSystem*> ParticlesBelow(const engine::SceneObject& object) {
    std::vector<engine::ParticleSystem*> systems;
    object.GetComponentsInChildren(systems, true);
    return systems;
}

} // namespace

void BoatVisual::Init(Boat& t) {
    boat = &t;
    // Emptied first, so a second Init replaces the earlier subscriptions instead of adding to
    // them.
    subscriptions.clear();
    subscriptions.push_back(t.OnFirstMove.Subscribe([this] { Boat_OnFirstMove(); }));
    subscriptions.push_back(t.OnCrashed.Subscribe([this] { Boat_OnCrashed(); }));
    subscriptions.push_back(t.OnWin.Subscribe([this] { Boat_OnWin(); }));
    subscriptions.push_back(t.OnReset.Subscribe([this] { Boat_OnReset(); }));
    subscriptions.push_back(t.OnFinishedSpawn.Subscribe([this] { Boat_OnFinishedSpawn(); }));
}

void BoatVisual::ApplyVisual(const BoatVisualData& data) {
    if (data.prefabBoat.IsValid()) {
        // The new model becomes a sibling of the old one; with no old model, or one without a
        // parent, it goes under this object.
        engine::SceneObject& parent = boatVisual && boatVisual->Parent() ? *boatVisual->Parent() : Object();
        engine::SceneObject& copy = data.prefabBoat.Instantiate(parent);
        if (boatVisual) {
            copy.transform.SetPosition(boatVisual->transform.Position());
            copy.transform.SetRotation(boatVisual->transform.Rotation());
            copy.transform.SetLocalScale(boatVisual->transform.LocalScale());
        }
        if (data.texture)
            if (auto* renderer = copy.GetComponent<engine::MeshRenderer>())
                renderer->OwnMaterial().SetMainTexture(data.texture);
        if (boatVisual) {
            // Destroy only marks; hidden now, the old model is not drawn beside the new one this frame.
            boatVisual->SetActive(false);
            boatVisual->Destroy();
        }
        // Reassigned last, because the parent, the pose and the model to destroy are all read
        // through this pointer above.
        boatVisual = &copy;
    }
    // The sounds follow the skin also when it brings no model.
    if (boat)
        if (auto* audio = boat->Object().GetComponent<BoatAudio>()) audio->ApplyVisual(data);
    if (GetAnimator()) UpdateAnimationRandom();
}

engine::Animator* BoatVisual::GetAnimator() const {
    return boatVisual ? boatVisual->GetComponentInChildren<engine::Animator>(true) : nullptr;
}

void BoatVisual::UpdateAnimationRandom() {
    // The number is drawn only when there is an animator, so a model without one does not advance
    // a seeded `random`.
    if (engine::Animator* animator = GetAnimator()) animator->SetFloat("random", random.Value());
}

void BoatVisual::DisableParticles() {
    for (engine::ParticleSystem* system : ParticlesBelow(Object()))
        system->Stop();
}

void BoatVisual::EnableParticles() {
    for (engine::ParticleSystem* system : ParticlesBelow(Object()))
        system->Play();
}

void BoatVisual::OnStoppedMoving() {
    if (engine::Animator* animator = GetAnimator()) {
        animator->SetBool("moving", false);
        animator->SetTrigger("stopped");
    }
}

void BoatVisual::OnInputStart() {
    if (engine::Animator* animator = GetAnimator()) animator->SetTrigger("input_started");
}

void BoatVisual::ResetTrails() {
    if (!boatVFX) return;
    std::vector<engine::TrailRenderer*> trails;
    // Only active trails are emptied and stopped here, while emitAgain also takes inactive ones,
    // so a trail whose object is switched off during the wait still gets its flag back.
    boatVFX->GetComponentsInChildren(trails);
    for (engine::TrailRenderer* trail : trails) {
        trail->Clear();
        trail->emitting = false;
    }
    // Runs later, so it tests `boatVFX` and collects the trails afresh rather than keeping
    // pointers from now.
    auto emitAgain = [this] {
        if (!boatVFX) return;
        std::vector<engine::TrailRenderer*> stopped;
        boatVFX->GetComponentsInChildren(stopped, true);
        for (engine::TrailRenderer* trail : stopped)
            trail->emitting = true;
    };
    engine::TweenManager* tweens = engine::TweenManager::Find(GetEngine());
    // Restarts the wait: with spawns 0.03 s apart, the first call would turn the trails on 0.02 s
    // after the second clearing instead of the full 0.05 s.
    trailsBack.Kill();
    if (!tweens) {
        emitAgain();
        return;
    }
    trailsBack = tweens->DelayedCall(TRAILS_OFF_TIME, emitAgain, true).TieTo(*this);
}

void BoatVisual::Boat_OnFirstMove() {
    if (engine::Animator* animator = GetAnimator()) {
        animator->SetBool("moving", true);
        animator->SetTrigger("started_moving");
    }
}

void BoatVisual::Boat_OnCrashed() {
    OnStoppedMoving();
}

void BoatVisual::Boat_OnWin() {
    OnStoppedMoving();
}

void BoatVisual::Boat_OnReset() {
    DisableParticles();
    engine::TweenManager* tweens = engine::TweenManager::Find(GetEngine());
    particlesBack.Kill();
    if (!tweens) {
        EnableParticles();
        return;
    }
    // EnableParticles searches when it runs, so the systems of a model swapped in during the wait
    // play too. It plays every system found, whether or not it was playing before the reset.
    particlesBack = tweens
                        ->DelayedCall(
                            PARTICLES_OFF_TIME, [this] { EnableParticles(); }, true)
                        .TieTo(*this);
}

void BoatVisual::Boat_OnFinishedSpawn() {
    ResetTrails();
}

} // namespace game
