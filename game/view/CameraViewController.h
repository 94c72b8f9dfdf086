// Holds the camera framings (CameraPreset) and applies the one the remote configuration's `camera_index`
// picks when it is created; in third-person framings it turns the rig root with the boat (or towards the
// river a little ahead of it) after everything else has moved; and it switches the camera between the
// zoomed-in menu view and the zoomed-out play view.
// Hooks: OnCreate (applies the configured preset), OnLateFrame (third-person turning).
// Peers: registered as `cameraViewController`; reads the registry's `boat` (rotation, path, progress). The
// main menu zooms in, the gameplay screen zooms out, the level transition zooms in behind the black, and the
// boat shakes the camera (its `mainCamera`, which the camera rig wires) when it crashes.
#pragma once

#include "engine/core/Component.h"
#include "game/view/CameraPreset.h"

#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace engine {
class Camera;
}

namespace game {

class CameraViewController : public engine::Component {
public:
    static constexpr float ZOOM_DURATION = 0.5f; // seconds, in-out sine

    float zoomInMultiplier = 0.5f;  // factor on the preset's camera position in the zoomed-in view
    bool thirdPerson = false;       // the root turns with the boat
    float rotationSpeed = 10.0f;    // turning rate of the root, per second (copied from the applied preset)
    engine::Camera* cam = nullptr;  // the camera object below the root
    float rotationLookAhead = 0.0f; // world units ahead on the boat's path the root turns towards
    int cameraIndex = 0;            // index of the applied preset, from the remote configuration
    std::vector<CameraPreset> cameraPresets;

    // Menu view: the preset's camera position scaled by zoomInMultiplier. Nothing in third-person framings
    // or while no preset is applied.
    void SetZoomedInView(bool withAnimation);
    // Play view: the preset's camera position itself. Same conditions.
    void SetZoomedOutView(bool withAnimation);

    // The preset applied last, or nothing when `camera_index` named none.
    const std::optional<CameraPreset>& CurrentPreset() const { return currentPreset; }
    // Stops the zoom and any shake still moving the camera, where they are.
    void StopCameraTweens();

    void OnCreate() override;
    void OnLateFrame() override;

private:
    friend class CameraPreset;
    void Zoom(glm::vec3 end, bool withAnimation);
    // The rotation the root turns towards: the boat's heading, or the path's a little ahead, about the
    // vertical only.
    glm::quat TurnTarget() const;

    std::optional<CameraPreset> currentPreset;
};

} // namespace game
