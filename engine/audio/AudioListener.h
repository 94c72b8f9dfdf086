// The ears of the scene: after the frame's movement (OnLateFrame) it puts the audio device's listener at
// its object's world position and orientation, so positional sources are heard from there. One per scene,
// on the main camera.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    void OnLateFrame() override;
};

} // namespace engine
