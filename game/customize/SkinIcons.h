// The pictures of the boat skins for the customize screen, each drawn once from the skin's own model and
// kept as the skin's `icon` texture: the model alone, seen from the skin's `iconView` direction and framed
// by what it draws, over the skin's `iconBackground` (transparent by default), drawn at twice the size and
// scaled down so its edges are smooth. The drawing happens at once, offscreen (Renderer::RenderToImage),
// on a stage object that is gone again before the frame is drawn. With the headless renderer no picture is
// made and `icon` stays null.
// Peers: the customize screen shows the icons (as sprites of the UI atlas); the unlock system's pages list
// the skins.
#pragma once

#include <memory>
#include <vector>

namespace engine {
class PixelImage;
class Scene;
class Texture;
} // namespace engine

namespace game {

class BoatVisualData;

class SkinIcons {
public:
    static constexpr int ICON_SIZE = 256; // pixels on each side
    static constexpr float FIELD_OF_VIEW = 28.0f;

    // The skin's picture, drawn now; null without a GL renderer or without a model.
    static std::shared_ptr<engine::Texture> Draw(engine::Scene& scene, const BoatVisualData& skin,
                                                 int size = ICON_SIZE);
    // Draws the icon of every skin that has none yet; skins that already have one keep it. Returns how
    // many were drawn.
    static int DrawMissing(engine::Scene& scene, const std::vector<std::shared_ptr<BoatVisualData>>& skins,
                           int size = ICON_SIZE);

    // Half the size: each pixel the mean of four, colours weighted by their alpha.
    static engine::PixelImage HalfSize(const engine::PixelImage& image);
};

} // namespace game
