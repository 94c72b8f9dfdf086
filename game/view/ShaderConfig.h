// Hands the world-bend settings to every shader: beyond WorldCurveStart the world bends down away from the
// camera, by WorldCurveStrength. Hooks: OnFirstFrame (sets the two global shader values once).
#pragma once

#include "engine/core/Component.h"

namespace game {

class ShaderConfig : public engine::Component {
public:
    static constexpr const char* CURVE_START_NAME = "_G_WorldCurveStart";
    static constexpr const char* CURVE_STRENGTH_NAME = "_G_WorldCurveStrength";

    float WorldCurveStart = 60.0f;   // world units from the camera where the bend begins
    float WorldCurveStrength = 1.0f; // how fast the world falls away beyond it

    void OnFirstFrame() override;
};

} // namespace game
