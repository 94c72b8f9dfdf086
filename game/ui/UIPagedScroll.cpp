/*
 * Moves `Content` along one axis and settles it on a page. A drag runs as begin, drag, end: begin
 * holds the glide off and zeroes `moved`, each drag step shifts the content and adds to that sum,
 * and end chooses `currentPage` and records where the glide starts. OnFrame then interpolates
 * towards that page. ScrollToPage sets the same `currentPage`, `snapStart` and `snapTimer`, so
 * both ways of turning a page share one glide.
 */
#include "game/ui/UIPagedScroll.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UIRect.h"
#include "game/util/Interp.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace game {

namespace {

// The size as of the last UI pass, or the authored size before the first one.
glm::vec2 RectSize(const engine::UIRect& rect) {
    return rect.IsLaidOut() ? rect.Size() : rect.sizeDelta;
}

} // namespace

float UIPagedScroll::PageSize() const {
    if (!ViewPort) return 0.0f;
    const glm::vec2 size = RectSize(*ViewPort);
    return Horizontal() ? size.x : size.y;
}

float UIPagedScroll::PagePitch() const {
    const engine::LayoutGroup* group =
        Content ? Content->Object().GetComponent<engine::LayoutGroup>() : nullptr;
    return PageSize() + (group ? group->spacing : 0.0f);
}

int UIPagedScroll::PageCount() const {
    if (!Content) return 0;
    int count = 0;
    // A destroyed child can still be listed, and counting it would put the last page index too
    // high.
    for (const engine::SceneObject* child : Content->Object().Children())
        if (!child->IsDestroyed()) ++count;
    return count;
}

// Later pages need the content further left, hence the minus: a page size of 300 with spacing 20
// puts page 2 at -640.
float UIPagedScroll::GetPageX(int page) const {
    return -static_cast<float>(page) * PagePitch();
}

// The vertical axis runs the other way, so a pitch of 320 puts page 2 at +640.
float UIPagedScroll::GetPageY(int page) const {
    return static_cast<float>(page) * PagePitch();
}

float UIPagedScroll::ContentPosition() const {
    if (!Content) return 0.0f;
    return Horizontal() ? Content->anchoredPosition.x : Content->anchoredPosition.y;
}

void UIPagedScroll::SetContentPosition(float position) {
    if (!Content) return;
    (Horizontal() ? Content->anchoredPosition.x : Content->anchoredPosition.y) = position;
}

void UIPagedScroll::OnBeginDrag(const engine::PointerEvent&) {
    scrolling = true;
    timeStart = GetEngine().GetClock().Time();
    moved = 0.0f;
    snapTimer = 0.0f;
}

void UIPagedScroll::OnDrag(const engine::PointerEvent& event) {
    const float pageSize = PageSize();
    // The negated comparison also refuses a NaN size, and it keeps zero out of the division below.
    if (!Content || !(pageSize > 0.0f)) return;
    const float d = Horizontal() ? event.canvasDelta.x : event.canvasDelta.y;
    // Close to 1 at the start of a drag, falling to 0 as the drag nears a whole page.
    const float resistance = Interp::SineIn(0.0f, 1.0f, (pageSize - std::abs(d + moved)) / pageSize);
    // With a page of 300, a delta of 30 at the start feeds 0.9 to the curve; after 240 units of
    // movement it feeds 0.1. `moved` sums the damped shifts, so it measures the content's travel,
    // not the finger's.
    SetContentPosition(ContentPosition() + d * resistance);
    moved += d * resistance;
}

void UIPagedScroll::OnEndDrag(const engine::PointerEvent&) {
    scrolling = false;
    const int count = PageCount();
    const float elapsed = GetEngine().GetClock().Time() - timeStart;
    // |moved / elapsed| > page size, written without the division: a drag that ends in the frame it began
    // has no elapsed time.
    const bool flick = elapsed < FLICK_TIME && std::abs(moved) > PageSize() * std::max(0.0f, elapsed);
    bool previous = false;
    bool next = false;
    // For a page of 300 and 0.2 seconds elapsed the limit is 60 units, so 90 moved is a flick and
    // 50 is not.
    if (flick) {
        const bool towardsStart = Horizontal() ? moved > 0.0f : moved < 0.0f;
        const bool towardsEnd = Horizontal() ? moved < 0.0f : moved > 0.0f;
        previous = towardsStart;
        next = towardsEnd;
    } else {
        // The weights let a neighbour win before the halfway point. With a pitch of 320 and page 1
        // current at -320, content at -450 is 130 from its own page and 190 from page 2, which
        // weighs 114, so the next page wins. If neither neighbour is strictly nearest, the page
        // stays.
        const float c = ContentPosition();
        const float e = PREVIOUS_WEIGHT * std::abs(PagePosition(currentPage - 1) - c);
        const float f = NEXT_WEIGHT * std::abs(PagePosition(currentPage + 1) - c);
        const float g = std::abs(PagePosition(currentPage) - c);
        if (e < f && e < g)
            previous = true;
        else if (f < e && f < g)
            next = true;
    }
    // At either end of the row the page is kept, and the glide brings the content back.
    if (previous && currentPage > 0) --currentPage;
    if (next && currentPage < count - 1) ++currentPage;
    snapStart = Content ? Content->anchoredPosition : glm::vec2(0.0f);
    snapTimer = 0.0f;
    OnDragStopped.Raise();
}

void UIPagedScroll::OnFrame() {
    if (scrolling || !Content) return;
    snapTimer += GetEngine().GetClock().DeltaTime();
    // An interval of zero or less jumps to the end of the curve instead of dividing by it.
    const float t = snapInterval > 0.0f ? snapTimer / snapInterval : 1.0f;
    const float start = Horizontal() ? snapStart.x : snapStart.y;
    // The target is worked out anew each frame, so it follows changes in page size or spacing.
    SetContentPosition(Interp::SineIn(start, PagePosition(currentPage), t));
}

void UIPagedScroll::ScrollToPage(int page, bool with_animation) {
    // With no pages the upper bound is 0 rather than -1, which keeps the clamp range valid.
    page = std::clamp(page, 0, std::max(0, PageCount() - 1));
    if (page == currentPage) return;
    currentPage = page;
    if (with_animation) {
        snapStart = Content ? Content->anchoredPosition : glm::vec2(0.0f);
        snapTimer = 0.0f;
    } else {
        SetContentPosition(PagePosition(page));
        snapStart = Content ? Content->anchoredPosition : glm::vec2(0.0f);
        // Marks the glide as finished, so OnFrame holds the content at the page instead of gliding
        // to it.
        snapTimer = snapInterval;
    }
    OnDragStopped.Raise();
}

void UIPagedScroll::AddRequiredElements() {
    if (ViewPort || Content) {
        engine::Log::Warning("[AddRequiredElements()] Not executing. Elements already exist.");
        return;
    }
    const auto* own = Object().GetComponent<engine::UIRect>();
    const glm::vec2 size = own ? RectSize(*own) : glm::vec2(0.0f);
    engine::Log::Info(fmt::format("[AddRequiredElements()] Widget size {} x {}", size.x, size.y));

    engine::UIRect& viewPort = engine::UIRect::Create(Object(), "ViewPort");
    viewPort.anchoredPosition = glm::vec2(0.0f);
    viewPort.sizeDelta = {0.9f * size.x, size.y};
    auto& viewImage = viewPort.Object().AddComponent<engine::Image>();
    viewImage.raycastTarget = true;
    viewImage.color = {1.0f, 0.0f, 0.0f, 1.0f};

    engine::UIRect& content = engine::UIRect::Create(viewPort.Object(), "Content");
    // Anchor and pivot share the middle of the left edge, so position 0 lines the row's start up
    // with the viewport's, as page 0 expects.
    content.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    content.pivot = {0.0f, 0.5f};
    content.anchoredPosition = glm::vec2(0.0f);
    auto& row = content.Object().AddComponent<engine::LayoutGroup>();
    row.kind = engine::LayoutGroup::Kind::Horizontal;
    row.controlChildWidth = false;
    row.controlChildHeight = false;
    // The row grows with its pages, as a content-size fitter on both axes would make it.
    row.fitWidth = true;
    row.fitHeight = true;
    auto& contentImage = content.Object().AddComponent<engine::Image>();
    contentImage.raycastTarget = true;
    contentImage.color = {0.0f, 1.0f, 0.0f, 1.0f};

    ViewPort = &viewPort;
    Content = &content;
}

} // namespace game
