/*
 * Tells whether a world point would be on screen with the boat at a given place on the river, and
 * for how long a stretch before that it was in view. The constructor frames a camera rig from one
 * preset; InView moves the rig's root to the boat's place and projects the point, and Lead repeats
 * that step by step backwards. The rig is shared state, so each InView call overwrites the pose
 * left by the last.
 */
#include "game/devtools/SightCheck.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/SpaceMath.h"
#include "engine/render/Camera.h"
#include "game/path/BezierSpline.h"
#include "game/view/CameraViewController.h"
#include "game/view/ShaderConfig.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// The vertex shaders' world bend: beyond the start the world drops by strength * 0.002 * past².
constexpr float BEND_SCALE = 0.002f;
} // namespace

SightCheck::SightCheck(engine::Scene& scene, const CameraPreset& preset)
    : rig(CameraRig::Build(scene, {preset})), framing(preset) {
    framing.Apply(*rig.view, rig.follow);
    rig.view->SetZoomedOutView(false);
    rig.mainCamera->SetAspect(CameraRig::WIDTH_KEPT_BELOW_ASPECT);
}

bool SightCheck::InView(const BezierSpline& river, float boatDistance, glm::vec3 point) const {
    const float length = river.GetAccurateDistance();
    if (!(length > 0.0f)) return false;
    const float u = std::clamp(boatDistance / length, 0.0f, 1.0f);
    engine::Transform& root = rig.root->transform;
    root.SetPosition(river.GetAccuratePoint(u));
    if (framing.thirdPerson) {
        const float ahead = framing.rotationLookAhead > 0.01f ? framing.rotationLookAhead / length : 0.0f;
        glm::vec3 d = river.GetAccurateDirection(std::min(1.0f, u + ahead));
        d.y = 0.0f;
        if (glm::length(d) > 1e-5f) root.SetRotation(engine::math::LookRotation(glm::normalize(d)));
    }
    const engine::Camera& camera = *rig.mainCamera;
    glm::vec4 view = camera.ViewMatrix() * glm::vec4(point, 1.0f);
    const ShaderConfig bend;
    // Ten units past the start, a strength of 1 lowers the point by 0.002 * 100 = 0.2.
    const float past = std::max(0.0f, view.z - bend.WorldCurveStart);
    view.y -= bend.WorldCurveStrength * BEND_SCALE * past * past;
    // Must come before the division by w, which is meaningless for points at or behind the camera.
    if (view.z <= camera.nearClip) return false;
    const glm::vec4 clip = camera.ProjectionMatrix() * view;
    const glm::vec2 screen = glm::vec2(clip) / clip.w * 0.5f + 0.5f;
    return screen.x >= EDGE_MARGIN && screen.x <= 1.0f - EDGE_MARGIN && screen.y >= EDGE_MARGIN &&
           screen.y <= HEADER_TOP;
}

float SightCheck::Lead(const BezierSpline& river, float reachedAt, glm::vec3 point, float from,
                       float longest) const {
    float lead = 0.0f;
    while (lead < longest) {
        const float boat = reachedAt - lead - STEP;
        // Still in view back at `from`: there is nothing earlier to test, so the full lead is
        // granted.
        if (boat < from) return longest;
        if (!InView(river, boat, point)) break;
        lead += STEP;
    }
    return std::min(lead, longest);
}

} // namespace game
