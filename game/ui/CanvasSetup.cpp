/*
 * Finds the debug button by name and takes over its click, again on each FixReferences.
 */
#include "game/ui/CanvasSetup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

#include <string_view>

namespace game {

namespace {

// Depth first: a child's whole subtree is searched before its next sibling. Destroyed children are
// skipped with everything below them, and root itself is not tested.
engine::SceneObject* FindByName(engine::SceneObject& root, std::string_view name) {
    for (engine::SceneObject* child : root.Children()) {
        if (child->IsDestroyed()) continue;
        if (child->name == name) return child;
        if (engine::SceneObject* found = FindByName(*child, name)) return found;
    }
    return nullptr;
}

} // namespace

void CanvasSetup::OnCreate() {
    FixReferences();
}

void CanvasSetup::FixReferences() {
    // Dropped before the search, so no old subscription is kept when no button is found.
    openDebugMenu.Reset();
    engine::SceneObject* object = FindByName(Object(), DEBUG_BUTTON_NAME);
    debugButton = object ? object->GetComponent<engine::Button>() : nullptr;
    if (!debugButton) return;
    // Whatever the layout hung on the button goes: it only opens the menu.
    debugButton->OnClick.Clear();
    openDebugMenu = debugButton->OnClick.Subscribe([this] { OnDebugButtonClicked.Raise(); });
}

} // namespace game
