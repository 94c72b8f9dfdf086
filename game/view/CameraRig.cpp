#include "game/view/CameraRig.h"

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/boat/Boat.h"
#include "game/core/StaticHelper.h"
#include "game/view/CameraFollow.h"
#include "game/view/CameraViewController.h"

namespace game {

CameraPreset CameraRig::BuiltInFraming() {
    CameraPreset framing;
    framing.name = "BuiltIn";
    framing.camPosition = {0.0f, 10.0f, -10.0f};
    framing.camRotation = {32.0f, 0.0f, 0.0f};
    framing.fov = 60.0f;
    framing.thirdPerson = false;
    framing.rotationSpeed = 5.0f;
    framing.followSpeed = 100.0f;
    framing.rotationLookAhead = 0.0f;
    return framing;
}

CameraRig CameraRig::Build(engine::Scene& scene, std::vector<CameraPreset> presets,
                           engine::SceneObject* target) {
    CameraRig rig;
    rig.root = &scene.CreateObject(ROOT_NAME);
    rig.follow = &rig.root->AddComponent<CameraFollow>();
    rig.follow->Target = target;
    // The framing lives in the camera's local pose, so the root sits on the boat and keeps its own heading.
    rig.follow->distance = glm::vec3(0.0f);
    rig.follow->lookAt = false;

    engine::SceneObject& mainObject = rig.root->CreateChild(MAIN_CAMERA_NAME);
    mainObject.tag = StaticHelper::MAIN_CAMERA_TAG;
    rig.mainCamera = &mainObject.AddComponent<engine::Camera>();
    rig.mainCamera->cullingMask = ~engine::Layers::Mask(UI_LAYER);
    rig.mainCamera->depth = 0.0f;
    rig.mainCamera->keepWidthBelowAspect = WIDTH_KEPT_BELOW_ASPECT;

    engine::SceneObject& uiObject = rig.root->CreateChild(StaticHelper::UI_CAMERA_NAME);
    uiObject.layer = UI_LAYER;
    rig.uiCamera = &uiObject.AddComponent<engine::Camera>();
    rig.uiCamera->cullingMask = engine::Layers::Mask(UI_LAYER);
    rig.uiCamera->clearMode = engine::Camera::ClearMode::DepthOnly;
    rig.uiCamera->depth = 1.0f;
    // Coins fly over the screens to the coin header, not behind the screens' boxes.
    rig.uiCamera->overOverlays = true;

    rig.view = &rig.root->AddComponent<CameraViewController>();
    rig.view->cam = rig.mainCamera;
    rig.view->cameraPresets = std::move(presets);

    // What the rig shows when `camera_index` names no preset: a usable framing, not the camera at the boat.
    const CameraPreset framing = BuiltInFraming();
    engine::Transform& camera = mainObject.transform;
    camera.SetLocalPosition(framing.camPosition);
    camera.SetLocalEulerAngles(framing.camRotation);
    rig.mainCamera->fieldOfView = framing.fov;
    rig.follow->_FollowSpeed = framing.followSpeed;
    rig.view->rotationSpeed = framing.rotationSpeed;

    StaticHelper::cameraViewController = rig.view;
    StaticHelper::uiCamera = rig.uiCamera;
    // The boat it follows shakes this camera when it is wrecked.
    if (Boat* boat = target ? target->GetComponent<Boat>() : nullptr)
        boat->mainCamera = &mainObject.transform;
    return rig;
}

} // namespace game
