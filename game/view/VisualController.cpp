/*
 * Keeps two looks current: the level's visual preset and the boat's skin. A completed level only
 * raises a counter; the next level load compares it with the threshold, may advance the stored
 * index, and then picks and applies a preset. Skins take a separate path, from the unlock system's
 * selection to the registry's boat. Both paths record what they applied in a plain pointer, so
 * presets and skins must stay alive and in place while current.
 */
#include "game/view/VisualController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "game/boat/Boat.h"
#include "game/boat/BoatVisual.h"
#include "game/boat/BoatVisualData.h"
#include "game/campaign/LevelController.h"
#include "game/core/StaticHelper.h"
#include "game/customize/UnlockSystem.h"
#include "game/level/EnvironmentModule.h"
#include "game/level/LevelLayout.h"
#include "game/services/Obrik.h"
#include "game/services/ObrikConfigAccess.h"
#include "game/services/PersistentData.h"
#include "game/view/CameraViewController.h"

#include <algorithm>
#include <fmt/format.h>

namespace game {

void VisualController::OnCreate() {
    // The level controller and unlock system must be registered by now, since the subscription is
    // not tried again here.
    if (LevelController* levels = StaticHelper::levelController)
        levelLoadedSubscription =
            levels->OnLevelLoaded.Subscribe([this] { LevelController_OnLevelLoaded(); });
    if (UnlockSystem* unlocks = StaticHelper::unlockSystem)
        unlocksChangedSubscription =
            unlocks->OnDataChanged.Subscribe([this] { UnlockSystem_OnDataChanged(); });
    autoVisualRotation = ObrikConfigAccess::GetEnvironmentRotationEnabled();
    visualPresetRotation = ObrikConfigAccess::GetVisualPresetRotation();
    // A threshold of 0 or less would advance on every load, a retry after a crash included.
    environmentRotationThreshold = std::max(1, Obrik::gameConfig().environment_rotation_threshold);
    data = PersistentData::LoadJsonData<Data>(DATA_KEY);
}

void VisualController::OnFirstFrame() {
    // The first skin goes on as a fallback: if the selection is null, ApplyBoatVisual only warns
    // and this one stays.
    if (!boatVisuals.empty()) ApplyBoatVisual(boatVisuals.front().get());
    if (UnlockSystem* unlocks = StaticHelper::unlockSystem) ApplyBoatVisual(unlocks->GetSelectedItem().get());
}

void VisualController::UnlockSystem_OnDataChanged() {
    if (UnlockSystem* unlocks = StaticHelper::unlockSystem) ApplyBoatVisual(unlocks->GetSelectedItem().get());
}

void VisualController::ApplyBoatVisual(const BoatVisualData* data) {
    if (!data) {
        engine::Log::Warning("[ApplyBoatVisual() No Data");
        return;
    }
    // Without a boat the skin is still recorded, so readers of `currentBoatVisual` see it.
    if (Boat* boat = StaticHelper::boat; boat && boat->boatVisual) boat->boatVisual->ApplyVisual(*data);
    currentBoatVisual = data;
}

void VisualController::ListenForCompletedLevels(engine::Event<>& levelCompleted) {
    levelCompletedSubscription = levelCompleted.Subscribe([this] { GameController_OnLevelCompleted(); });
}

void VisualController::GameController_OnLevelCompleted() {
    ++data.levelsWithoutEnvironmentChange;
}

void VisualController::LevelController_OnLevelLoaded() {
    // The first load of a run only sets the flag, so starting the game does not advance the
    // preset. With a threshold of 3, three completed levels make the next load advance; failed
    // attempts in between add nothing to the count.
    if (!initialized) {
        initialized = true;
    } else if (data.levelsWithoutEnvironmentChange >= environmentRotationThreshold) {
        data.levelsWithoutEnvironmentChange = 0;
        // With rotation switched off the counter still restarts and is saved, but the index stays
        // where it is.
        if (autoVisualRotation) ++data.environmentIndex;
        SaveData();
    }
    const int index = PickVisualIndex();
    if (index < 0) return;
    ApplyVisual(visuals[static_cast<std::size_t>(index)]);
}

// Example: `environment_color` 1 and `environmentIndex` 4 give base 5. With the list {2, 0, 3}, 5
// % 3 picks entry 2, which is 3; with three presets, 3 % 3 gives index 0. Without a list the base
// itself wraps: 5 % 3 is 2.
int VisualController::PickVisualIndex() const {
    if (visuals.empty()) return -1;
    // The sum is made in 64 bits so that two large 32-bit values cannot overflow.
    const long long base = static_cast<long long>(Obrik::gameConfig().environment_color) +
                           static_cast<long long>(data.environmentIndex);
    // The remainder of a negative number is negative or zero in C++, so it could index before the
    // start of the list.
    if (base < 0) return -1;
    long long index = base;
    if (!visualPresetRotation.empty())
        index = visualPresetRotation[static_cast<std::size_t>(
            base % static_cast<long long>(visualPresetRotation.size()))];
    // Entries of the configured list can be negative too, so the check is repeated after the
    // lookup.
    if (index < 0) return -1;
    return static_cast<int>(index % static_cast<long long>(visuals.size()));
}

// The event is raised last, so listeners find the materials, sky and scenery already changed.
void VisualController::ApplyVisual(const VisualPreset& visual) {
    currentVisual = &visual;
    if (obstaclesMaterial) obstaclesMaterial->SetMainTexture(visual.obstaclesTexture);
    if (trashMaterial) trashMaterial->SetMainTexture(visual.trashTexture);
    const std::pair<engine::Material*, glm::vec4> colors[] = {
        {groundMaterial.get(), visual.groundColor},
        {waterMaterial.get(), visual.waterColor},
        {dirtWaterMaterial.get(), visual.dirtWaterColor},
        {shadowMaterial.get(), visual.shadowColor},
        {sandMaterial.get(), visual.sandColor},
        {foliageMaterial.get(), visual.foliageColor},
        {rockMaterial.get(), visual.rockColor}};
    for (const auto& [material, color] : colors)
        if (material) material->SetColor(color);
    if (CameraViewController* view = StaticHelper::cameraViewController; view && view->cam) {
        view->cam->skyTopColor = visual.skyTopColor;
        view->cam->skyBottomColor = visual.skyBottomColor;
    }
    ReplaceScenery(visual);
    OnVisualChanged.Raise();
}

void VisualController::ReplaceScenery(const VisualPreset& visual) {
    const LevelController* levels = StaticHelper::levelController;
    if (!levels || !levels->currentLevel) return;
    // The slots are collected before any copy is made, so the loop does not visit the copies it
    // adds.
    std::vector<EnvironmentModule*> slots;
    levels->currentLevel->Object().GetComponentsInChildren(slots);
    for (EnvironmentModule* slot : slots) {
        engine::SceneObject& old = slot->Object();
        // A slot already marked for removal must not be replaced a second time.
        if (old.IsDestroyed()) continue;
        engine::SceneObject* parent = old.Parent();
        const glm::vec3 position = old.transform.Position();
        const glm::quat rotation = old.transform.Rotation();
        const EnvironmentModule::TYPE type = slot->type;
        // Hidden at once: the removal waits for the end of the frame, and this frame must not draw both.
        old.SetActive(false);
        old.Destroy();
        const engine::Template& prefab = visual.PrefabFor(type);
        // Without a valid template the old scenery is gone and its place stays empty. A later
        // preset finds only slots that still carry an EnvironmentModule, so a template needs one
        // to be replaceable.
        if (!prefab.IsValid() || !parent) continue;
        engine::SceneObject& copy = prefab.Instantiate(*parent);
        // The world pose is set after the copy is placed under the parent, so it stands exactly
        // where the old object stood.
        copy.transform.SetPosition(position);
        copy.transform.SetRotation(rotation);
    }
}

void VisualController::SaveData() {
    PersistentData::SaveJsonData(data, DATA_KEY);
}

// The skin asset's own command, beside the controller it calls: the boat's folder sits below this one.
void BoatVisualData::Apply() const {
    if (VisualController* controller = StaticHelper::visualController) controller->ApplyBoatVisual(this);
}

} // namespace game
