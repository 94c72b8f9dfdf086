// Paints what a window shows around the portrait view (a landscape desktop window, a shape outside the
// phones' range) in the world's own tones: the sky's gradient down to its horizon, then the ground. Every
// late frame it hands the renderer the sky colours of `sky` and the main colour of `ground`, so a visual
// preset that recolours either recolours the bars too. Hooks: OnLateFrame. Peers: engine::Renderer (its
// backdrop settings), the main camera, the shared ground material.
#pragma once

#include "engine/core/Component.h"

#include <memory>

namespace engine {
class Camera;
class Material;
} // namespace engine

namespace game {

class WindowBackdrop : public engine::Component {
public:
    engine::Camera* sky = nullptr;
    std::shared_ptr<engine::Material> ground;

    void OnLateFrame() override;
};

} // namespace game
