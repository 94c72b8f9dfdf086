// How long a driver sees what lies ahead: the play framing's real camera rig, built into a scene of its own
// (no target to follow), is set down where the boat would be at each step along the river, and asked where
// a point falls on a portrait screen of the narrowest horizontal extent any phone shows
// (CameraRig::WIDTH_KEPT_BELOW_ASPECT, with the world bend the shaders apply). A point counts as in view
// inside the screen's edges less EDGE_MARGIN and below the header's band (HEADER_TOP). A non-turning
// framing keeps its heading; a turning one is set along the river ahead of the boat, as it settles.
// Peers: CameraRig, CameraPreset, BezierSpline, ShaderConfig (the bend); levelcheck and levelgen use it.
#pragma once

#include "game/view/CameraPreset.h"
#include "game/view/CameraRig.h"

#include <glm/glm.hpp>

namespace engine {
class Scene;
}

namespace game {

class BezierSpline;

class SightCheck {
public:
    // Seconds of top-speed travel every obstacle on the line and the finish line are in view before the
    // boat reaches them.
    static constexpr float REQUIRED_SECONDS = 1.5f;
    static constexpr float EDGE_MARGIN = 0.03f; // share of the screen at each side edge and the bottom
    static constexpr float HEADER_TOP = 0.88f;  // the progress header covers the screen above this height
    static constexpr float STEP = 0.25f;        // world units between the boat's places tried

    // Builds the rig into `scene` with `framing` applied, zoomed out.
    SightCheck(engine::Scene& scene, const CameraPreset& framing);

    // Whether the camera, with the boat `boatDistance` world units along `river`, shows `point`.
    bool InView(const BezierSpline& river, float boatDistance, glm::vec3 point) const;
    // World units along the river over which `point` stays in view without a break as the boat drives up
    // to `reachedAt` (world units along the river), looked for as far back as `longest` and no further
    // than `from` (the spawn: a point seen from there on counts as seen for the whole way).
    float Lead(const BezierSpline& river, float reachedAt, glm::vec3 point, float from, float longest) const;

private:
    CameraRig rig;
    CameraPreset framing;
};

} // namespace game
