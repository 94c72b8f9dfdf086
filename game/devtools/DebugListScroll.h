// Scrolls a column taller than its window with the finger: a drag that starts on the window or anything in
// it moves `content` up and down by the finger's movement, never past its top or its bottom. The content
// hangs from the window's top edge (its anchoredPosition.y is how far it is scrolled). Hooks: the drag
// notifications of its element. Peers: `content` and `viewport`, UIRects that must outlive it (children).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/DragHandler.h"

namespace engine {
class UIRect;
}

namespace game {

class DebugListScroll : public engine::Component, public engine::DragHandler {
public:
    engine::UIRect* content = nullptr;
    engine::UIRect* viewport = nullptr;

    // Canvas units the content is scrolled, 0 at the top.
    float Scrolled() const;
    // How far it can scroll: the part of the content below the window.
    float MaxScroll() const;
    void ScrollTo(float position);

    void OnDrag(const engine::PointerEvent& event) override;
};

} // namespace game
