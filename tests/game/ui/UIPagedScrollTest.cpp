#include "game/ui/UIPagedScroll.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UIRect.h"
#include "tests/game/ui/UITestScene.h"
#include "tests/support/LogCapture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using game::UIPagedScroll;
using uitest::UITestScene;

namespace {

// A paged scroll built by its own editor tool: a 1000x800 widget whose viewport (900 wide) shows four
// 900x800 pages 100 apart, so the page pitch is 1000. Vertical: a 800x1000 widget, pages 1000 high.
class ScrollScene : public UITestScene {
public:
    engine::UIRect& widget;
    UIPagedScroll& scroll;
    int stops = 0;
    engine::Subscription stopped;

    explicit ScrollScene(
        UIPagedScroll::ScrollDirection direction = UIPagedScroll::ScrollDirection::Horizontal)
        : widget(Box(canvas.Object(), "Scroll", {40, 460},
                     direction == UIPagedScroll::ScrollDirection::Horizontal ? glm::vec2(1000, 800)
                                                                             : glm::vec2(800, 1000))),
          scroll(widget.Object().AddComponent<UIPagedScroll>()) {
        scroll.direction = direction;
        scroll.AddRequiredElements();
        engine::LayoutGroup& row = *scroll.Content->Object().GetComponent<engine::LayoutGroup>();
        row.spacing = 100.0f;
        if (direction == UIPagedScroll::ScrollDirection::Vertical) {
            row.kind = engine::LayoutGroup::Kind::Vertical;
            scroll.ViewPort->sizeDelta = {720.0f, 1000.0f};
        }
        for (int i = 0; i < 4; ++i) {
            engine::UIRect& page = engine::UIRect::Create(scroll.Content->Object(), "Page");
            page.sizeDelta = scroll.ViewPort->sizeDelta;
        }
        stopped = scroll.OnDragStopped.Subscribe([this] { ++stops; });
        engine.Frame();
    }
    float Position() const {
        return scroll.direction == UIPagedScroll::ScrollDirection::Horizontal
                   ? scroll.Content->anchoredPosition.x
                   : scroll.Content->anchoredPosition.y;
    }
    // A finger from the widget's centre moving `distance` along the axis (canvas units, + right or up) in
    // `frames` equal steps, one a frame, then lifted.
    void Drag(float distance, int frames) {
        const bool horizontal = scroll.direction == UIPagedScroll::ScrollDirection::Horizontal;
        const glm::vec2 axis = horizontal ? glm::vec2(1, 0) : glm::vec2(0, 1);
        const glm::vec2 start{540.0f, 960.0f};
        Down(start);
        for (int i = 1; i <= frames; ++i)
            MoveTo(start + axis * (distance * static_cast<float>(i) / static_cast<float>(frames)));
        Up(start + axis * distance);
    }
};

} // namespace

TEST(UIPagedScroll, PagePositionsFollowThePitch) {
    ScrollScene s;
    EXPECT_FLOAT_EQ(s.scroll.PagePitch(), 1000.0f);
    EXPECT_FLOAT_EQ(s.scroll.GetPageX(2), -2000.0f);
    EXPECT_FLOAT_EQ(s.scroll.GetPageX(-1), 1000.0f);
    EXPECT_FLOAT_EQ(s.scroll.GetPageY(4), 4000.0f);
    EXPECT_EQ(s.scroll.PageCount(), 4);
}

TEST(UIPagedScroll, ReleaseDecidesThePageFromSpeedAndDistance) {
    struct Case {
        const char* name;
        int startPage;
        float distance; // finger travel, canvas units; negative: left (towards the next page)
        int frames;
        int page;
    };
    // The content moves less than the finger (the resistance); 30 frames are half a second, so those drags
    // are slow. A slow drag turns to the next page beyond 3/8 of the pitch and to the previous one beyond
    // 11/31.
    const Case cases[] = {
        {"slow short drag snaps back", 0, -300.0f, 30, 0},            // content 286: 29 % of the pitch
        {"slow long drag turns the page", 0, -500.0f, 30, 1},         // content 444
        {"slow drag just short of the next page", 1, -400.0f, 30, 1}, // 369 < 375
        {"the same drag back passes the previous threshold", 1, 400.0f, 30, 0}, // 369 > 355
        {"slow short drag back stays", 1, 300.0f, 30, 1},
        {"quick flick turns the page", 0, -100.0f, 5, 1}, // 100 in 0.08 s: faster than a page a second
        {"quick flick back", 2, 100.0f, 5, 1},
        {"flick on the last page stays", 3, -100.0f, 5, 3},
        {"flick back on the first page stays", 0, 100.0f, 5, 0},
        {"long drag back on the first page stays", 0, 500.0f, 30, 0},
        {"very slow short drag is no flick", 0, -100.0f, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollScene s;
        s.scroll.ScrollToPage(c.startPage, false);
        s.stops = 0;
        s.Drag(c.distance, c.frames);
        EXPECT_FALSE(s.scroll.scrolling);
        EXPECT_EQ(s.scroll.currentPage, c.page);
        // Raised after every drag, whether or not the page changed.
        EXPECT_EQ(s.stops, 1);
        // One drag never moves the content a whole page.
        EXPECT_LT(std::abs(s.scroll.moved), s.scroll.PageSize());
        s.Frames(20);
        EXPECT_FLOAT_EQ(s.Position(), s.scroll.GetPageX(c.page));
    }
}

TEST(UIPagedScroll, VerticalPagesTurnTheOtherWay) {
    // Up the screen moves the content up: on a vertical widget that is towards the next page.
    ScrollScene s(UIPagedScroll::ScrollDirection::Vertical);
    EXPECT_FLOAT_EQ(s.scroll.PageSize(), 1000.0f);
    s.Drag(100.0f, 5);
    EXPECT_EQ(s.scroll.currentPage, 1);
    s.Frames(20);
    EXPECT_FLOAT_EQ(s.Position(), 1100.0f);
    s.Drag(-100.0f, 5);
    EXPECT_EQ(s.scroll.currentPage, 0);
}

TEST(UIPagedScroll, GlideTakesTheSnapIntervalOnASineCurve) {
    ScrollScene s;
    s.scroll.ScrollToPage(2, true);
    EXPECT_EQ(s.stops, 1);
    s.Frames(9); // 0.15 s: half the time, sin(pi/4) of the way
    EXPECT_NEAR(s.Position(), -2000.0f * std::sin(std::numbers::pi_v<float> / 4.0f), 1.0f);
    s.Frames(9);
    EXPECT_FLOAT_EQ(s.Position(), -2000.0f);
    s.Frames(30);
    EXPECT_FLOAT_EQ(s.Position(), -2000.0f);
}

TEST(UIPagedScroll, ScrollToPageClampsAndIgnoresTheCurrentPage) {
    ScrollScene s;
    s.scroll.ScrollToPage(0, true);
    EXPECT_EQ(s.stops, 0);
    s.scroll.ScrollToPage(9, false);
    EXPECT_EQ(s.scroll.currentPage, 3);
    EXPECT_FLOAT_EQ(s.Position(), -3000.0f);
    EXPECT_EQ(s.stops, 1);
    s.scroll.ScrollToPage(-4, false);
    EXPECT_EQ(s.scroll.currentPage, 0);
    EXPECT_EQ(s.stops, 2);
}

TEST(UIPagedScroll, AddRequiredElementsRefusesWhenElementsExist) {
    testsupport::LogCapture capture;
    ScrollScene s;
    engine::UIRect* content = s.scroll.Content;
    const std::size_t children = s.widget.Object().Children().size();
    s.scroll.ViewPort = nullptr;
    s.scroll.AddRequiredElements();
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning,
                            "[AddRequiredElements()] Not executing. Elements already exist."),
              1);
    EXPECT_EQ(s.scroll.Content, content);
    EXPECT_EQ(s.scroll.ViewPort, nullptr);
    EXPECT_EQ(s.widget.Object().Children().size(), children);
}
