// Wires the canvas's debug button: once when created (and on FixReferences) it finds the child named
// "DebugButton" below its object and clears every listener of its click; the game has no debug menu for it
// to open. Hooks: OnCreate. Peers: engine::Button.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Button;
}

namespace game {

class CanvasSetup : public engine::Component {
public:
    static constexpr const char* DEBUG_BUTTON_NAME = "DebugButton";

    void FixReferences();
    // The button found by the last FixReferences, or null.
    engine::Button* DebugButton() const { return debugButton; }

    void OnCreate() override;

private:
    engine::Button* debugButton = nullptr;
    engine::Subscription openDebugMenu;
};

} // namespace game
