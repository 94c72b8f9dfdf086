#include "game/level/Collectible.h"

#include "engine/core/SceneObject.h"

namespace game {

namespace {

// A copy of `prefab` under `parent` (the top of the scene when null) at `position` plus the template's own
// position, keeping the template's own rotation.
void SpawnEffect(const engine::Template& prefab, engine::Scene& scene, engine::SceneObject* parent,
                 glm::vec3 position) {
    engine::SceneObject& copy = prefab.Instantiate(scene, parent);
    const glm::vec3 ownPosition = copy.transform.LocalPosition();
    const glm::quat ownRotation = copy.transform.LocalRotation();
    copy.transform.SetPosition(position + ownPosition);
    copy.transform.SetRotation(ownRotation);
}

} // namespace

void Collectible::OnCreate() {
    engine::SceneObject* found = Object().Find("Visual");
    visual = found ? &found->transform : nullptr;
}

void Collectible::OnFrame() {}

void Collectible::StartJumpToTrainAnimation() {
    if (!visual) return;
    startJumpPos = visual->Position();
    visual->SetLocalPosition(glm::vec3(0.0f));
}

void Collectible::PlayStartJumpEffect() {
    if (!startJumpEffectPrefab.IsValid() || !visual) return;
    SpawnEffect(startJumpEffectPrefab, Object().GetScene(), &visual->Object(), visual->Position());
}

void Collectible::PlayEndJumpEffect(glm::vec3 pos) {
    if (!endJumpEffectPrefab.IsValid()) return;
    SpawnEffect(endJumpEffectPrefab, Object().GetScene(), nullptr, pos);
}

void Collectible::SpawnedOnTrainRadius() {
    Object().Destroy();
}

} // namespace game
