// Wires the canvas's debug button: once when created (and on FixReferences) it finds the child named
// "DebugButton" below its object, clears every listener of its click and adds its own, which raises
// OnDebugButtonClicked; the debug menu subscribes to that and opens. Hooks: OnCreate. Peers: engine::Button.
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

    // Raised on every click of the debug button.
    engine::Event<> OnDebugButtonClicked;

    void FixReferences();
    // The button found by the last FixReferences, or null.
    engine::Button* DebugButton() const { return debugButton; }

    void OnCreate() override;

private:
    engine::Button* debugButton = nullptr;
    engine::Subscription openDebugMenu;
};

} // namespace game
