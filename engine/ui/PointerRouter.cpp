/*
 * Turns finger callbacks into handler calls in two stages: the TouchInput subscriptions only
 * append to a queue, and RunPass replays it in arrival order against a fresh layout before
 * building the draw list. Press opens a record for the finger with its hovered, pressed and drag
 * elements; Move and Release work from that record, and Release drops it at the end. Handler calls
 * go through Deliver, with an event MakeEvent has filled for the receiving element. Elements and
 * canvases are held as plain pointers across frames, so Forget and RemoveCanvas must run before
 * one is freed.
 */
#include "engine/ui/PointerRouter.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/TouchInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScreen.h"

#include <algorithm>
#include <exception>
#include <fmt/format.h>
#include <memory>

namespace engine {

// TouchInput and UIScreen come first because the constructor takes references to both. A repeated
// call returns the existing router and does not scan for canvases again.
PointerRouter& PointerRouter::Install(Engine& engine) {
    if (auto* existing = engine.GetSystem<PointerRouter>()) return *existing;
    TouchInput& touch = TouchInput::Install(engine);
    UIScreen& screen = UIScreen::Install(engine);
    PointerRouter& router = engine.AddSystem(std::make_unique<PointerRouter>(engine, touch, screen));
    // Canvases that went live before the router existed.
    for (Canvas* canvas : engine.FindAll<Canvas>())
        router.AddCanvas(*canvas);
    return router;
}

PointerRouter::PointerRouter(Engine& engine, TouchInput& touchInput, UIScreen& uiScreen)
    : engine(engine), touch(&touchInput), screen(uiScreen) {
    // These are starting capacities, not limits.
    queue.reserve(32);
    fingers.reserve(10);
    canvases.reserve(8);
    ordered.reserve(8);
    // The press's target is found now, against the last laid-out frame, the same answer the over-UI test
    // gave.
    // A held key or controller button stands in for a finger on the game only; the UI never sees it.
    downSubscription = touch->OnFingerDown.Subscribe([this](const Finger& f) {
        // Only a press stores its hit; moves and releases are hit-tested when they are replayed.
        if (f.pressesUI) queue.push_back({Kind::Press, f.id, f.position, layout.HitTest(f.position)});
    });
    moveSubscription = touch->OnFingerMove.Subscribe([this](const Finger& f) {
        if (f.pressesUI) queue.push_back({Kind::Move, f.id, f.position, nullptr});
    });
    upSubscription = touch->OnFingerUp.Subscribe([this](const Finger& f) {
        if (f.pressesUI) queue.push_back({Kind::Release, f.id, f.position, nullptr});
    });
    // The test captures this router, so Shutdown has to take it back.
    touch->SetOverUITest([this](glm::vec2 p) { return layout.HitTest(p) != nullptr; });
}

// The pointer is never null after this, which lets the pass dereference it unchecked.
void PointerRouter::SetFontMetrics(const FontMetrics* fontMetrics) {
    metrics = fontMetrics ? fontMetrics : &fallbackMetrics;
}

// A canvas that Install finds and that also registers itself is still laid out once.
void PointerRouter::AddCanvas(Canvas& canvas) {
    if (std::find(canvases.begin(), canvases.end(), &canvas) == canvases.end()) canvases.push_back(&canvas);
}

// The draw order keeps last pass's pointers until the next LayOut, so the canvas has to leave both
// lists.
void PointerRouter::RemoveCanvas(Canvas& canvas) {
    std::erase(canvases, &canvas);
    std::erase(ordered, &canvas);
    layout.ForgetCanvas(canvas);
}

void PointerRouter::Forget(const UIRect& rect) {
    layout.Forget(rect);
    // The queued press stays, without a hit: it still opens a finger record, so the finger's later
    // moves can hover other elements.
    for (Queued& q : queue)
        if (q.hit == &rect) q.hit = nullptr;
    // A finger over the element is still over the nearest ancestor that stays. The scene graph is walked, not
    // the last pass's parent links: the element may have left the pass (it is marked destroyed), and objects
    // going away are freed only once every one of them has been forgotten.
    UIRect* survivor = nullptr;
    for (const SceneObject* o = rect.Object().Parent(); o; o = o->Parent())
        if (!o->IsDestroyed()) {
            survivor = o->GetComponent<UIRect>();
            break;
        }
    for (FingerState& f : fingers) {
        // The ancestor was already part of the hovered chain. With a finger on a button in a
        // panel, forgetting the button leaves the panel hovered, so the panel still gets its exit;
        // null here would lose it.
        if (f.hovered == &rect) f.hovered = survivor;
        if (f.pressed == &rect) {
            f.pressed = nullptr;
            f.clickEligible = false;
        }
        if (f.dragTarget == &rect) f.dragTarget = nullptr;
    }
}

void PointerRouter::AfterLateFrame(Engine&) {
    RunPass();
}

void PointerRouter::Shutdown(Engine&) {
    // The null check makes a second call harmless, since the pointer is cleared below.
    if (touch) touch->SetOverUITest(nullptr);
    downSubscription.Reset();
    moveSubscription.Reset();
    upSubscription.Reset();
    touch = nullptr;
}

void PointerRouter::RunPass() {
    // Moves and releases must be tested against where things are now, after this frame's game code
    // has run.
    LayOut();
    if (!queue.empty()) {
        ProcessQueue();
        // Handlers move, show and hide things; draw what they left.
        LayOut();
    }
    batch.Build(layout, *metrics, atlas, screen.Size(), drawList);
}

void PointerRouter::LayOut() {
    // Sort order first, then the order the canvases went live; an insertion sort keeps that order and needs
    // no buffer.
    ordered.assign(canvases.begin(), canvases.end());
    // The strict comparison never swaps equals: sort orders 2, 0, 2 become 0, 2, 2 with the first
    // 2 still ahead of the second.
    for (std::size_t i = 1; i < ordered.size(); ++i)
        for (std::size_t j = i; j > 0 && ordered[j - 1]->sortOrder > ordered[j]->sortOrder; --j)
            std::swap(ordered[j - 1], ordered[j]);
    layout.Run(ordered, screen, *metrics);
}

void PointerRouter::ProcessQueue() {
    // The size is read again on each turn and the entry is copied, so an event queued by a handler
    // is handled in this loop and cannot invalidate the current one.
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const Queued event = queue[i];
        switch (event.kind) {
        case Kind::Press:
            Press(event);
            break;
        case Kind::Move:
            Move(event.fingerId, event.position);
            break;
        case Kind::Release:
            Release(event.fingerId, event.position);
            break;
        }
    }
    queue.clear();
}

// Meant for elements remembered from earlier, which may have been hidden or destroyed before the
// event reaches them.
bool PointerRouter::Usable(const UIRect* rect) {
    return rect && !rect->IsDestroyed() && rect->IsLaidOut() && rect->Object().ActiveInHierarchy();
}

UIRect* PointerRouter::Up(const UIRect* rect) {
    return rect && rect->IsLaidOut() ? rect->ParentRect() : nullptr;
}

// The pointer goes into the vector, so it holds only until a finger is added or erased.
PointerRouter::FingerState* PointerRouter::FindFinger(int id) {
    for (FingerState& f : fingers)
        if (f.id == id) return &f;
    return nullptr;
}

// Starts at the element itself. Disabled handlers are skipped, so the search goes on to the
// parents. The cast goes sideways from Component to the handler interface, which a component
// inherits separately.
template <typename Handler> UIRect* PointerRouter::FindReceiver(UIRect* from) const {
    for (UIRect* r = from; r; r = Up(r))
        for (const auto& owned : r->Object().Components())
            if (owned->IsActiveAndEnabled() && dynamic_cast<Handler*>(owned.get())) return r;
    return nullptr;
}

// Calls every enabled matching handler on the element, not just the first. Interactability is left
// to the callers, because releases and exits must arrive even when the element has stopped being
// interactable.
template <typename Handler, typename Call>
void PointerRouter::Deliver(UIRect* target, const char* hook, Call&& call) {
    if (!target || target->IsDestroyed()) return;
    const auto& components = target->Object().Components();
    // By index: a handler may add components to its object.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        auto* handler = dynamic_cast<Handler*>(c);
        if (!handler) continue;
        // As with the engine's own hooks, a handler that throws is logged and switched off; the UI goes on.
        try {
            call(*handler);
        } catch (const std::exception& e) {
            Log::Error(
                fmt::format("{} on '{}' failed in {}: {}", c->TypeName(), c->Object().name, hook, e.what()));
            c->SetEnabled(false);
        } catch (...) {
            Log::Error(fmt::format("{} on '{}' failed in {}: unknown exception", c->TypeName(),
                                   c->Object().name, hook));
            c->SetEnabled(false);
        }
    }
}

PointerEvent PointerRouter::MakeEvent(const FingerState& finger, UIRect* receiver, glm::vec2 delta,
                                      UIRect* hit) const {
    PointerEvent e;
    e.fingerId = finger.id;
    // Callers must store the new position in the finger before building an event.
    e.position = finger.lastPosition;
    e.delta = delta;
    e.pressPosition = finger.pressPosition;
    e.dragging = finger.dragging;
    e.hit = hit;
    e.pressed = finger.pressed;
    const Canvas* canvas = receiver ? receiver->GetCanvas() : nullptr;
    if (canvas) {
        e.canvasPosition = canvas->ScreenToCanvas(e.position);
        e.canvasPressPosition = canvas->ScreenToCanvas(e.pressPosition);
        // Screen y points down and canvas y up. At scale factor 2, a pixel delta of (10, -20)
        // becomes (5, 10).
        e.canvasDelta = glm::vec2(delta.x, -delta.y) / canvas->ScaleFactor();
    } else {
        e.canvasPosition = e.position;
        e.canvasPressPosition = e.pressPosition;
        e.canvasDelta = delta;
    }
    return e;
}

// Notifies only the elements that differ between the old and new parent chains. Moving from button
// A to button B in one panel exits A and enters B, while the shared panel hears nothing. With a
// null hit there is no common element and the whole old chain exits.
void PointerRouter::UpdateHover(FingerState& finger, UIRect* hit) {
    if (hit == finger.hovered) return;
    UIRect* old = finger.hovered;
    UIRect* common = nullptr;
    for (UIRect* a = old; a && !common; a = Up(a))
        for (UIRect* b = hit; b; b = Up(b))
            if (a == b) {
                common = a;
                break;
            }
    for (UIRect* a = old; a && a != common; a = Up(a)) {
        const PointerEvent e = MakeEvent(finger, a, glm::vec2(0.0f), hit);
        Deliver<PointerHandler>(a, "OnPointerExit", [&](PointerHandler& h) { h.OnPointerExit(e); });
    }
    finger.hovered = hit;
    for (UIRect* b = hit; b && b != common; b = Up(b)) {
        // A held-back enter is not sent later while the finger stays on the same element, and the
        // exit is sent regardless, so handlers must accept an exit without an enter.
        if (!b->EffectiveInteractable()) continue;
        const PointerEvent e = MakeEvent(finger, b, glm::vec2(0.0f), hit);
        Deliver<PointerHandler>(b, "OnPointerEnter", [&](PointerHandler& h) { h.OnPointerEnter(e); });
    }
}

void PointerRouter::Press(const Queued& event) {
    // TouchInput turns a second press of a finger into a move; a state left behind would be a lost release.
    std::erase_if(fingers, [&](const FingerState& f) { return f.id == event.fingerId; });
    fingers.push_back({});
    FingerState& finger = fingers.back();
    finger.id = event.fingerId;
    finger.pressPosition = finger.lastPosition = event.position;
    UIRect* hit = Usable(event.hit) ? event.hit : nullptr;
    UpdateHover(finger, hit);
    // The record stays even when the finger landed on nothing: its moves still hover, but it can
    // neither press nor drag.
    if (!hit) return;
    // Looked up separately from the press. For a button in a scroll view, the button takes the
    // press while the scroll view waits for the threshold. Whether the drag target is interactable
    // is checked only when the drag begins.
    finger.dragTarget = FindReceiver<DragHandler>(hit);
    UIRect* receiver = FindReceiver<PointerHandler>(hit);
    if (!receiver || !receiver->EffectiveInteractable()) return;
    finger.pressed = receiver;
    finger.clickEligible = true;
    const PointerEvent e = MakeEvent(finger, receiver, glm::vec2(0.0f), hit);
    Deliver<PointerHandler>(receiver, "OnPointerDown", [&](PointerHandler& h) { h.OnPointerDown(e); });
}

void PointerRouter::Move(int fingerId, glm::vec2 position) {
    FingerState* finger = FindFinger(fingerId);
    if (!finger || position == finger->lastPosition) return;
    const glm::vec2 delta = position - finger->lastPosition;
    finger->lastPosition = position;
    UIRect* hit = layout.HitTest(position);
    UpdateHover(*finger, hit);
    // Distance is measured from the landing point, not the last move: with a threshold of 10, an
    // offset of (6, 8) has length 10 and starts the drag. A negative threshold acts as 0.
    if (!finger->dragging && finger->dragTarget &&
        glm::length(position - finger->pressPosition) >= std::max(0.0f, dragThreshold)) {
        // Set before the target is checked, so a refused drag is not tried again for this finger.
        // The press is then left alone and may still click.
        finger->dragging = true;
        UIRect* target = finger->dragTarget;
        if (Usable(target) && target->EffectiveInteractable()) {
            const PointerEvent begin = MakeEvent(*finger, target, delta, hit);
            Deliver<DragHandler>(target, "OnBeginDrag", [&](DragHandler& h) { h.OnBeginDrag(begin); });
            // The drag takes over from a press on another element (a button inside a scroll view): that press
            // is released and can no longer click.
            if (finger->pressed && finger->pressed != target) {
                UIRect* pressed = finger->pressed;
                // Cleared before the event is built, so Release sends no second OnPointerUp, and
                // this event reports no pressed element.
                finger->pressed = nullptr;
                finger->clickEligible = false;
                const PointerEvent up = MakeEvent(*finger, pressed, delta, hit);
                Deliver<PointerHandler>(pressed, "OnPointerUp",
                                        [&](PointerHandler& h) { h.OnPointerUp(up); });
            }
        } else {
            finger->dragTarget = nullptr;
        }
    }
    // The move that begins a drag also sends OnDrag with the same delta, which covers the last
    // step only. Moving from x 0 to 6 to 12 gives both a delta of 6; the full distance comes from
    // pressPosition. The target is checked again because OnBeginDrag may have led to it being
    // forgotten.
    if (finger->dragging && finger->dragTarget) {
        const PointerEvent e = MakeEvent(*finger, finger->dragTarget, delta, hit);
        Deliver<DragHandler>(finger->dragTarget, "OnDrag", [&](DragHandler& h) { h.OnDrag(e); });
    }
}

void PointerRouter::Release(int fingerId, glm::vec2 position) {
    // A lift at a new position counts as a last move first, so a quick flick can begin its drag
    // here.
    Move(fingerId, position);
    FingerState* finger = FindFinger(fingerId);
    if (!finger) return;
    UIRect* hit = layout.HitTest(position);
    if (UIRect* pressed = finger->pressed) {
        const PointerEvent up = MakeEvent(*finger, pressed, glm::vec2(0.0f), hit);
        Deliver<PointerHandler>(pressed, "OnPointerUp", [&](PointerHandler& h) { h.OnPointerUp(up); });
        // Compares receivers, not hit elements: pressing a button's label and lifting over its
        // icon still clicks the button. Eligibility is read after OnPointerUp, whose handler may
        // have removed the element.
        if (finger->clickEligible && Usable(pressed) && pressed->EffectiveInteractable() &&
            FindReceiver<PointerHandler>(Usable(hit) ? hit : nullptr) == pressed) {
            const PointerEvent click = MakeEvent(*finger, pressed, glm::vec2(0.0f), hit);
            Deliver<PointerHandler>(pressed, "OnPointerClick",
                                    [&](PointerHandler& h) { h.OnPointerClick(click); });
        }
    }
    if (finger->dragging && finger->dragTarget) {
        const PointerEvent end = MakeEvent(*finger, finger->dragTarget, glm::vec2(0.0f), hit);
        Deliver<DragHandler>(finger->dragTarget, "OnEndDrag", [&](DragHandler& h) { h.OnEndDrag(end); });
    }
    // Exits come last, after release, click and drag end, so a control still counts as hovered
    // during those.
    UpdateHover(*finger, nullptr);
    std::erase_if(fingers, [&](const FingerState& f) { return f.id == fingerId; });
}

} // namespace engine
