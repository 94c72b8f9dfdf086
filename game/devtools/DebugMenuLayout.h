// Lays out the developer overlay on a canvas of its own, over the game's screens: the debug button in the
// top left corner (wired by CanvasSetup), the debug menu (DebugUI, closed) with its scrolling list and the
// templates of its controls, and the roll and pitch graph (hidden until the menu's toggle shows it). A
// phone's release build takes the whole overlay out (DisableIfReleaseBuild on the canvas); the menu stays
// registered so its stored values are still loaded. Fills the registry's `debugUI`.
#pragma once

#include <glm/glm.hpp>

namespace engine {
class Scene;
}

namespace game {

class DebugUI;

class DebugMenuLayout {
public:
    static constexpr const char* CANVAS_NAME = "DebugCanvas";
    static constexpr const char* MENU_NAME = "DebugMenu";
    static constexpr const char* GRAPH_NAME = "DebugGraph";
    // Over the level transition, so the menu reads during a fade; under the simulated ads.
    static constexpr int SORT_ORDER = 2000;
    // Canvas units of the 1080x1920 reference: a row is a thumb's height and more.
    static constexpr float ROW_HEIGHT = 150.0f;
    static constexpr float ROW_GAP = 24.0f;
    static constexpr float BUTTON_SIZE = 144.0f;
    static constexpr glm::vec2 GRAPH_SIZE{600.0f, 280.0f};

    static DebugUI& Build(engine::Scene& scene);
};

} // namespace game
