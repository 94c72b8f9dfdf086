// Builds the game scene's camera rig: a root "CameraRig" with CameraFollow and CameraViewController, the
// "Main Camera" below it (tagged as the main camera, drawing everything but the UI layer) and the "UICamera"
// beside it (the registry's `uiCamera`: screen-space effects such as flying coins live below it, on the UI
// layer). The root follows `target` with no offset and does not aim at it; the framing is the camera's local
// pose, from the applied preset. Until a preset is applied (a `camera_index` outside the list) the camera
// keeps the builder's own framing, which is the shipped default one.
// It fills the registry's `cameraViewController` and `uiCamera` slots and hands the target's Boat the camera
// to shake (`mainCamera`); call it inside the scene's build, before any creation step runs.
#pragma once

#include "game/view/CameraPreset.h"

#include <vector>

namespace engine {
class Camera;
class Scene;
class SceneObject;
} // namespace engine

namespace game {

class CameraFollow;
class CameraViewController;

class CameraRig {
public:
    static constexpr const char* ROOT_NAME = "CameraRig";
    static constexpr const char* MAIN_CAMERA_NAME = "Main Camera";
    static constexpr int UI_LAYER = 5;
    // Phones taller than this keep its horizontal extent (and see more river ahead instead); wider ones
    // keep the vertical field of view and see more to the sides. The river's readability is measured here.
    static constexpr float WIDTH_KEPT_BELOW_ASPECT = 9.0f / 16.0f;

    engine::SceneObject* root = nullptr;
    CameraFollow* follow = nullptr;
    CameraViewController* view = nullptr;
    engine::Camera* mainCamera = nullptr;
    engine::Camera* uiCamera = nullptr;

    // The framing the camera has before any preset is applied: that of the first shipped preset.
    static CameraPreset BuiltInFraming();

    // `presets` in the order `camera_index` counts (CameraPreset::LoadFolder of data/cameras); `target` is
    // the boat's object; without one nothing is followed until `follow->Target` is set, and no boat gets the
    // camera to shake.
    static CameraRig Build(engine::Scene& scene, std::vector<CameraPreset> presets,
                           engine::SceneObject* target = nullptr);
};

} // namespace game
