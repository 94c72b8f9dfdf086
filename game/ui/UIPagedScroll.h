// Shows one page of a row (or column) of equally sized pages and lets the finger move between them. A drag
// moves the content with a resistance that grows towards a whole page, so one drag never moves more than a
// page; on release a flick (under 0.4 s and faster than a page a second) turns one page in its direction,
// and a slower drag goes to the page the content has come nearest to, favouring the neighbours slightly.
// While no finger drags, the content glides to the current page over `snapInterval` (a sine curve, fast at
// first) and rests there. OnDragStopped is raised after every drag and after ScrollToPage changes the page.
// Hooks: the drag notifications of its element (begin, drag, end), OnFrame (the glide).
// Peers: `Content` (its children are the pages, placed by its layout group, whose spacing counts between
// pages) and `ViewPort` (its width or height is the page size), both UIRects; Interp.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/DragHandler.h"

#include <cstdint>
#include <glm/glm.hpp>

namespace engine {
class UIRect;
}

namespace game {

class UIPagedScroll : public engine::Component, public engine::DragHandler {
public:
    enum class ScrollDirection : std::int32_t { Vertical = 0, Horizontal = 1 };

    static constexpr float FLICK_TIME = 0.4f; // seconds; a drag must be quicker than this to flick
    static constexpr float PREVIOUS_WEIGHT = 0.55f;
    static constexpr float NEXT_WEIGHT = 0.6f;

    // Both must outlive the widget (children of it do).
    engine::UIRect* Content = nullptr;
    engine::UIRect* ViewPort = nullptr;
    ScrollDirection direction = ScrollDirection::Horizontal;
    float snapInterval = 0.3f; // seconds of the glide
    float snapTimer = 0.0f;    // seconds since the glide started
    glm::vec2 snapStart{0.0f}; // content position where the glide started
    std::int32_t currentPage = 0;
    float timeStart = 0.0f; // game time at which the current drag began
    float moved = 0.0f;     // canvas units the content moved in this drag, along the axis, with sign
    bool scrolling = false;
    engine::Event<> OnDragStopped;

    void OnBeginDrag(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;
    void OnEndDrag(const engine::PointerEvent& event) override;
    void OnFrame() override;

    // Clamped to the pages there are; nothing when it is the current page.
    void ScrollToPage(int page, bool with_animation);
    // The content position of page k (any k, also -1 and the page count).
    float GetPageX(int page) const;
    float GetPageY(int page) const;
    // Builds a "ViewPort" child (0.9 of the widget's width) holding a "Content" row, and links both; only
    // when neither is set yet.
    void AddRequiredElements();

    // The page size and the pitch between pages (the page size plus the content's spacing), canvas units.
    float PageSize() const;
    float PagePitch() const;
    int PageCount() const;

private:
    bool Horizontal() const { return direction == ScrollDirection::Horizontal; }
    float PagePosition(int page) const { return Horizontal() ? GetPageX(page) : GetPageY(page); }
    float ContentPosition() const;
    void SetContentPosition(float position);
};

} // namespace game
