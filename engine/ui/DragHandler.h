// Implemented by a component that follows drags that start on its element or its children (scroll views,
// sliders, joysticks). A drag begins once the finger has moved the router's drag threshold away from where it
// landed; OnDrag follows every later movement and OnEndDrag the release. When the press went to another
// element (a button inside a scroll view), that element is released at the drag's start and gets no click.
#pragma once

#include "engine/ui/PointerEvent.h"

namespace engine {

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
};

} // namespace engine
