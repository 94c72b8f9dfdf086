/*
 * Rewrites the renderer's backdrop colours each late frame; a null `sky` or `ground` leaves its
 * own settings as they were, and a missing or null renderer ends the call early.
 */
#include "game/view/WindowBackdrop.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace game {

void WindowBackdrop::OnLateFrame() {
    auto* renderer = GetEngine().GetSystem<engine::Renderer>();
    if (!renderer || renderer->IsNull()) return;
    engine::RenderSettings& settings = renderer->settings;
    if (sky) {
        settings.backdropTop = sky->skyTopColor;
        settings.backdropHorizon = sky->HorizonColor();
    }
    if (ground) settings.backdropGround = ground->Color();
}

} // namespace game
