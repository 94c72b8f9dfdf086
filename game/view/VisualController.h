// Applies one visual preset per loaded level and rotates through the presets as levels are completed, under
// the remote configuration (environment_color, environment_rotation_enabled, environment_rotation_list,
// environment_rotation_threshold); the rotation state is the stored record "VISUAL_DATA". Applying a preset
// recolours the shared materials, sets the sky and replaces every scenery slot of the current level by the
// preset's template for its type.
// Hooks: OnCreate (subscribes to the level controller's OnLevelLoaded, reads the configuration and the
// record). Peers: registered as `visualController`; the game controller hands over its OnLevelCompleted
// (ListenForCompletedLevels); reads the level controller's current level and the camera view controller's
// camera; raises OnVisualChanged after each application.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/services/JsonRecord.h"
#include "game/view/VisualPreset.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Material;
}

namespace game {

class BoatVisualData;

class VisualController : public engine::Component {
public:
    static constexpr std::string_view DATA_KEY = "VISUAL_DATA";

    struct Data {
        std::int32_t levelsWithoutEnvironmentChange = 0; // levels completed since the preset last advanced
        std::int32_t environmentIndex = 0;               // how many times the preset has advanced
        GAME_JSON_RECORD(Data, levelsWithoutEnvironmentChange, environmentIndex)
    };

    Data data;
    bool autoVisualRotation = false;       // advance the preset when the threshold is reached
    int environmentRotationThreshold = 1;  // completed levels before the preset advances, at least 1
    std::vector<int> visualPresetRotation; // optional order of preset indices
    std::vector<VisualPreset> visuals;
    // The preset applied last; it points into `visuals` unless a caller applied a preset of its own, which
    // must then outlive its use here.
    const VisualPreset* currentVisual = nullptr;
    bool initialized = false; // a level has been loaded since start-up
    // The boat skins, the start-up skin first; they outlive the scene's use of them.
    std::vector<std::shared_ptr<BoatVisualData>> boatVisuals;
    const BoatVisualData* currentBoatVisual = nullptr; // the skin applied last

    // The shared materials a preset recolours; an empty one is left alone.
    std::shared_ptr<engine::Material> obstaclesMaterial;
    std::shared_ptr<engine::Material> trashMaterial;
    std::shared_ptr<engine::Material> groundMaterial;
    std::shared_ptr<engine::Material> waterMaterial;
    std::shared_ptr<engine::Material> dirtWaterMaterial;
    std::shared_ptr<engine::Material> shadowMaterial;
    std::shared_ptr<engine::Material> sandMaterial;
    std::shared_ptr<engine::Material> foliageMaterial;
    std::shared_ptr<engine::Material> rockMaterial;

    engine::Event<> OnVisualChanged;

    void ApplyVisual(const VisualPreset& visual);
    // Puts the skin on the registry's boat and only then records it as current; a null skin logs a warning
    // and leaves the boat as it is. The skin must outlive its use here.
    void ApplyBoatVisual(const BoatVisualData* data);
    // Dresses the boat in the unlock system's selection.
    void UnlockSystem_OnDataChanged();
    void SaveData();

    // Subscribes GameController_OnLevelCompleted to the game controller's event, which it hands over at its
    // creation.
    void ListenForCompletedLevels(engine::Event<>& levelCompleted);
    // One more level completed; stored at the next advance.
    void GameController_OnLevelCompleted();
    // Advances the rotation when the threshold is reached (not after the first load of a run) and applies
    // the preset it picks.
    void LevelController_OnLevelLoaded();
    // The index into `visuals` the rotation picks now, or -1 when it picks none (no presets, a negative
    // index).
    int PickVisualIndex() const;

    void OnCreate() override;
    void OnFirstFrame() override;

private:
    // Puts the preset's template for each scenery slot of the current level in the slot's place.
    void ReplaceScenery(const VisualPreset& visual);

    engine::Subscription levelLoadedSubscription;
    engine::Subscription levelCompletedSubscription;
    engine::Subscription unlocksChangedSubscription;
};

} // namespace game
