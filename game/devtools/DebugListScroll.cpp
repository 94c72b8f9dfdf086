#include "game/devtools/DebugListScroll.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UIRect.h"

#include <algorithm>

namespace game {

float DebugListScroll::Scrolled() const {
    return content ? content->anchoredPosition.y : 0.0f;
}

float DebugListScroll::MaxScroll() const {
    if (!content || !viewport) return 0.0f;
    // A fitting column knows its height before the pass has placed it.
    const auto* column = content->Object().GetComponent<engine::LayoutGroup>();
    const float height = column && column->fitHeight ? column->PreferredSize().y : content->Size().y;
    return std::max(0.0f, height - viewport->Size().y);
}

void DebugListScroll::ScrollTo(float position) {
    if (content) content->anchoredPosition.y = std::clamp(position, 0.0f, MaxScroll());
}

void DebugListScroll::OnDrag(const engine::PointerEvent& event) {
    // A finger moving up lifts the column with it.
    ScrollTo(Scrolled() + event.canvasDelta.y);
}

} // namespace game
