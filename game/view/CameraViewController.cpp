/*
 * Applies the configured framing at creation, moves the camera between two local positions on
 * request, and turns the rig root late in the frame. The zoom methods read `currentPreset`, so
 * they do nothing until a preset has been applied. Turning and zooming exclude each other:
 * `thirdPerson` enables the first and blocks the second.
 */
#include "game/view/CameraViewController.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/SpaceMath.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "game/boat/Boat.h"
#include "game/core/StaticHelper.h"
#include "game/path/BezierSpline.h"
#include "game/services/Obrik.h"
#include "game/view/CameraFollow.h"

#include <cmath>

namespace game {

void CameraViewController::OnCreate() {
    cameraIndex = Obrik::gameConfig().camera_index;
    // An index outside the list leaves the rig as the scene built it.
    if (cameraIndex >= 0 && cameraIndex < static_cast<int>(cameraPresets.size()))
        cameraPresets[static_cast<std::size_t>(cameraIndex)].Apply(*this,
                                                                   GetEngine().FindFirst<CameraFollow>());
}

void CameraViewController::SetZoomedInView(bool withAnimation) {
    if (thirdPerson || !currentPreset) return;
    // Scaling the local position moves the camera along its line to the root: (0, 10, -8) at 0.5
    // becomes (0, 5, -4).
    Zoom(currentPreset->camPosition * zoomInMultiplier, withAnimation);
}

void CameraViewController::SetZoomedOutView(bool withAnimation) {
    if (thirdPerson || !currentPreset) return;
    Zoom(currentPreset->camPosition, withAnimation);
}

void CameraViewController::StopCameraTweens() {
    if (!cam) return;
    if (auto* tweens = engine::TweenManager::Find(GetEngine())) tweens->KillTarget(&cam->GetTransform());
}

void CameraViewController::Zoom(glm::vec3 end, bool withAnimation) {
    if (!cam) return;
    // Earlier tweens go first, or one still running would go on moving the camera after an
    // immediate placement or against the new zoom.
    StopCameraTweens();
    engine::Transform& camera = cam->GetTransform();
    auto* tweens = engine::TweenManager::Find(GetEngine());
    if (withAnimation && tweens)
        tweens->LocalMove(camera, end, ZOOM_DURATION).SetEase(engine::Ease::InOutSine);
    else
        camera.SetLocalPosition(end);
}

glm::quat CameraViewController::TurnTarget() const {
    const Boat& boat = *StaticHelper::boat;
    glm::quat target = boat.GetTransform().Rotation();
    if (rotationLookAhead > 0.01f && boat.path) {
        const float length = boat.path->GetAccurateDistance();
        if (length > 0.0f) {
            // `progressOnPath` is a fraction of the path, so the distance is divided by its
            // length: 0.98 with 10 units ahead on 200 gives 1.03, which becomes 0.03 on a loop and
            // 1 on the river.
            float u = boat.progressOnPath + rotationLookAhead / length;
            // Round the finish circle the look-ahead goes on past the seam; on the river it stops at the end.
            u = boat.path->Loop() ? u - std::floor(u) : std::min(u, 1.0f);
            const glm::vec3 ahead = boat.path->GetAccurateDirection(u);
            // A direction of almost no length has no heading; the boat's own rotation then stays
            // the target.
            if (glm::dot(ahead, ahead) > 1e-8f) target = engine::math::LookRotation(ahead);
        }
    }
    // The rotation is rebuilt without x before z is read, so the z removed belongs to the levelled
    // rotation.
    glm::vec3 angles = engine::math::EulerAngles(target);
    angles.x = 0.0f;
    target = engine::math::Euler(angles);
    angles = engine::math::EulerAngles(target);
    angles.z = 0.0f;
    return engine::math::Euler(angles);
}

void CameraViewController::OnLateFrame() {
    if (!thirdPerson || !StaticHelper::boat) return;
    const glm::quat target = TurnTarget();
    engine::Transform& root = GetTransform();
    const glm::quat current = root.Rotation();
    const float angle = engine::math::Angle(current, target);
    // The step is a share of the angle left, so the turn slows as it closes in: at speed 10 and
    // 0.02 s, a fifth of it per frame.
    const float step = angle * rotationSpeed * GetEngine().GetClock().DeltaTime();
    root.SetRotation(engine::math::RotateTowards(current, target, step));
}

} // namespace game
