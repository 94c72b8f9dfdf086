// Keeps an object turned to the camera (its +Z towards the camera's position, the world's up kept up).
// Hooks: OnFirstFrame (takes the main camera unless `cam` is set), OnLateFrame (after the camera has moved).
// Peers: the camera view controller's camera, else the camera tagged StaticHelper::MAIN_CAMERA_TAG.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Camera;
}

namespace game {

class Billboard : public engine::Component {
public:
    engine::Camera* cam = nullptr;

    void OnFirstFrame() override;
    void OnLateFrame() override;
};

} // namespace game
