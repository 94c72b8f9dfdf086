// The publisher stand-in's simulated banner: a muted strip with the text "Simulated banner" along the bottom
// of the safe area, shown while Obrik::StandIn() reports its banner shown. Like a real banner it takes the
// touches that land on it. Put it on a child of a canvas drawn over the game's screens (UIBuilder::Banner
// makes one); the object is fitted to the safe area and the strip sits at its bottom.
// Hooks: OnCreate (builds the strip), OnFrame (follows the stand-in). Peers: Obrik, engine::SafeArea.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {
class SceneObject;
class UIRect;
} // namespace engine

namespace game {

class BannerStrip : public engine::Component {
public:
    static constexpr const char* LABEL = "Simulated banner";
    // Canvas units at the 1080-unit reference width: about 50 dp, the usual phone banner.
    static constexpr float HEIGHT = 150.0f;

    glm::vec4 color{0.28f, 0.31f, 0.36f, 0.92f};
    glm::vec4 textColor{0.86f, 0.88f, 0.90f, 1.0f};

    // The strip, made in OnCreate; null before.
    engine::UIRect* Strip() const { return strip; }

    void OnCreate() override;
    void OnFrame() override;

private:
    void Follow();
    engine::UIRect* strip = nullptr;
};

} // namespace game
