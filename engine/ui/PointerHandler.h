// Implemented by a component (through multiple inheritance, next to engine::Component) that wants the
// pointer notifications of its element. A press goes to the nearest element, from the hit one up through its
// parents, that carries a PointerHandler; that element then gets the release and, when the finger lifts over
// it again, the click. Enter and exit go to every element the finger moves onto or off (a finger that lands
// enters, one that lifts exits). Presses, clicks and enters are held back while a GroupFader above makes the
// element not interactable; releases and exits always follow what was begun.
#pragma once

#include "engine/ui/PointerEvent.h"

namespace engine {

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
};

} // namespace engine
