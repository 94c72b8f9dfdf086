// Runs the UI pass and routes fingers to UI elements. Each frame after OnLateFrame (AfterLateFrame) it lays
// out every active canvas (UILayout), delivers the finger events TouchInput reported at the start of the
// frame to PointerHandler and DragHandler components, lays out again if anything was delivered (handlers move
// and hide things), and builds the draw list (UIBatch) that the renderer, a later system, draws.
//
// Hit tests go by draw order: canvases by sort order, elements in tree order, the last drawn on top; inactive
// elements, elements under a fader that does not block input and elements outside their masks are not hit.
//
// TouchInput asks this router, through its over-UI test, whether a finger lands on UI. The answer comes from
// the last laid-out frame (what the player saw), and the press is later delivered to the element that answer
// found, if it is still shown, and to no other: a touch the game took as not over UI never presses a button.
//
// Install it before the renderer. Peers: TouchInput (events and the over-UI test), UIScreen (screen size and
// safe area), Canvas and UIRect (register and unregister themselves), FontMetrics and SpriteAtlas
// (UIRenderPass sets its own in windowed runs; headless runs measure text with MonospaceFontMetrics and have
// no sprites).
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/ui/MonospaceFontMetrics.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UIBatch.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UILayout.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Canvas;
class Engine;
class FontMetrics;
class SpriteAtlas;
class TouchInput;
class UIRect;
class UIScreen;
struct Finger;

class PointerRouter : public EngineSystem {
public:
    // Adds the router to the engine (or returns the one already there), installing TouchInput and UIScreen
    // first when they are missing.
    static PointerRouter& Install(Engine& engine);

    PointerRouter(Engine& engine, TouchInput& touch, UIScreen& screen);
    PointerRouter(const PointerRouter&) = delete;
    PointerRouter& operator=(const PointerRouter&) = delete;

    float dragThreshold = 10.0f; // pixels a finger moves from where it landed before a drag begins

    // Null restores the monospace stand-in. The metrics and the atlas must outlive their use here.
    void SetFontMetrics(const FontMetrics* metrics);
    const FontMetrics& GetFontMetrics() const { return *metrics; }
    void SetSpriteAtlas(const SpriteAtlas* spriteAtlas) { atlas = spriteAtlas; }

    UIScreen& Screen() const { return screen; }
    const UIDrawList& DrawList() const { return drawList; }
    const UILayout& Layout() const { return layout; }

    // The topmost element under a screen point that blocks input, as of the last pass; null when none.
    UIRect* HitTest(glm::vec2 pixels) const { return layout.HitTest(pixels); }
    bool IsOverUI(glm::vec2 pixels) const { return HitTest(pixels) != nullptr; }

    // The UI pass; AfterLateFrame runs it every frame.
    void RunPass();

    void AfterLateFrame(Engine& engine) override;
    void Shutdown(Engine& engine) override;

    // Kept up to date by canvases and rectangles themselves.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void Forget(const UIRect& rect);

private:
    enum class Kind { Press, Move, Release };
    struct Queued {
        Kind kind;
        int fingerId;
        glm::vec2 position;
        UIRect* hit; // presses: the element the over-UI answer found
    };
    struct FingerState {
        int id = 0;
        glm::vec2 pressPosition{0.0f};
        glm::vec2 lastPosition{0.0f};
        UIRect* hovered = nullptr;
        UIRect* pressed = nullptr;    // took the press; gets the release and maybe the click
        UIRect* dragTarget = nullptr; // nearest drag handler above the pressed point
        bool dragging = false;
        bool clickEligible = false;
    };

    void LayOut();
    void ProcessQueue();
    void Press(const Queued& event);
    void Move(int fingerId, glm::vec2 position);
    void Release(int fingerId, glm::vec2 position);
    void UpdateHover(FingerState& finger, UIRect* hit);
    FingerState* FindFinger(int id);
    PointerEvent MakeEvent(const FingerState& finger, UIRect* receiver, glm::vec2 delta, UIRect* hit) const;
    template <typename Handler> UIRect* FindReceiver(UIRect* from) const;
    template <typename Handler, typename Call> void Deliver(UIRect* target, const char* hook, Call&& call);
    static bool Usable(const UIRect* rect);
    static UIRect* Up(const UIRect* rect);

    Engine& engine;
    TouchInput* touch;
    UIScreen& screen;
    MonospaceFontMetrics fallbackMetrics;
    const FontMetrics* metrics = &fallbackMetrics;
    const SpriteAtlas* atlas = nullptr;
    std::vector<Canvas*> canvases; // registration order
    std::vector<Canvas*> ordered;  // draw order, rebuilt each pass
    std::vector<Queued> queue;
    std::vector<FingerState> fingers;
    UILayout layout;
    UIBatch batch;
    UIDrawList drawList;
    Subscription downSubscription;
    Subscription moveSubscription;
    Subscription upSubscription;
};

} // namespace engine
