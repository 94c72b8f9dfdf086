/*
 * Finds a camera once, on the first frame, then aims the object at it on each late frame; without
 * a camera the object keeps its rotation.
 */
#include "game/view/Billboard.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/core/StaticHelper.h"
#include "game/view/CameraViewController.h"

namespace game {

void Billboard::OnFirstFrame() {
    if (cam) return;
    if (const CameraViewController* view = StaticHelper::cameraViewController; view && view->cam) {
        cam = view->cam;
        return;
    }
    // Reached when there is no controller or it has no camera yet; this search is not repeated, so
    // a later camera must be set through `cam`.
    for (engine::Camera* camera : GetEngine().FindAll<engine::Camera>())
        if (camera->Object().tag == StaticHelper::MAIN_CAMERA_TAG) {
            cam = camera;
            return;
        }
}

void Billboard::OnLateFrame() {
    if (!cam) return;
    const glm::vec3 target = cam->GetTransform().Position();
    // Straight above or below there is no turn that keeps the world's up.
    if (glm::length(target - GetTransform().Position()) < 1e-4f) return;
    GetTransform().LookAt(target);
}

} // namespace game
