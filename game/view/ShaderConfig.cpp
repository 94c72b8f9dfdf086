/*
 * Writes the two fields to the renderer's global values at the first frame; changing the fields
 * afterwards does not reach the shaders by itself.
 */
#include "game/view/ShaderConfig.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace game {

void ShaderConfig::OnFirstFrame() {
    if (auto* renderer = GetEngine().GetSystem<engine::Renderer>()) {
        renderer->Globals().SetFloat(CURVE_START_NAME, WorldCurveStart);
        renderer->Globals().SetFloat(CURVE_STRENGTH_NAME, WorldCurveStrength);
    }
}

} // namespace game
