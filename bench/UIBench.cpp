// Cost of the UI pass (layout, pointer routing, draw-list building) for a screen of about 200 elements with a
// finger dragging a paged scroll view and tapping buttons: time per frame, heap allocations per steady-state
// frame (the goal is none), draw runs and quads. The baseline, measured in the same run, is an engine frame
// over the same scene objects with no UI pass, so the ratio reads as "the UI costs this many bare frames".
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/TouchInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScreen.h"

#include "bench/support/AllocationsPerFrame.h"
#include <atomic>

#include <benchmark/benchmark.h>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace {

// Three atlas textures, as the game's icons, buttons and panels might be split.
class BenchAtlas : public engine::SpriteAtlas {
public:
    bool FindSprite(std::string_view name, engine::SpriteFrame& out) const override {
        if (name.empty()) return false;
        out.texture = 1 + static_cast<int>(name.back() - '0') % 3;
        return true;
    }
};

struct UIScene {
    engine::Engine engine{true};
    engine::TouchInput& touch = engine::TouchInput::Install(engine);
    engine::PointerRouter* router = nullptr;
    BenchAtlas atlas;
    engine::Image* progress = nullptr;
    engine::GroupFader* glow = nullptr;
    int elements = 0;
    int clicks = 0;
    std::vector<engine::Subscription> subscriptions;

    explicit UIScene(bool withUI) {
        if (withUI) {
            router = &engine::PointerRouter::Install(engine);
            router->Screen().SetSize({1080, 1920});
            router->Screen().SetSafeAreaInsets({90, 60, 0, 0});
            router->SetSpriteAtlas(&atlas);
        }
        Build();
    }

    engine::UIRect& Rect(engine::SceneObject& parent, const char* name, glm::vec2 at, glm::vec2 size) {
        engine::UIRect& rect = engine::UIRect::Create(parent, name);
        rect.SetAnchors({0, 0}, {0, 0});
        rect.pivot = {0, 0};
        rect.anchoredPosition = at;
        rect.sizeDelta = size;
        ++elements;
        return rect;
    }
    engine::Image& Picture(engine::SceneObject& parent, const char* name, glm::vec2 at, glm::vec2 size,
                           const char* sprite) {
        engine::Image& image = Rect(parent, name, at, size).Object().AddComponent<engine::Image>();
        image.sprite = sprite;
        image.cornerRadius = 12;
        return image;
    }
    engine::Text& Label(engine::SceneObject& parent, const char* text, glm::vec2 at, glm::vec2 size) {
        engine::Text& label = Rect(parent, "Label", at, size).Object().AddComponent<engine::Text>();
        label.text = text;
        label.autoFit = true;
        label.maxSize = 48;
        return label;
    }
    void Build() {
        engine::Canvas& canvas = engine::Canvas::Create(engine.ActiveScene(), "Canvas");
        ++elements;
        engine::UIRect& safe = engine::UIRect::Create(canvas.Object(), "Safe");
        safe.Object().AddComponent<engine::SafeArea>();
        ++elements;

        // Header: coins, level bar, settings.
        engine::Image& header = Picture(safe.Object(), "Header", {0, 1650}, {1080, 150}, "panel0");
        glow = &header.Object().AddComponent<engine::GroupFader>();
        Picture(header.Object(), "Coin", {20, 30}, {90, 90}, "icon1");
        Label(header.Object(), "1234", {120, 30}, {200, 90});
        progress = &Picture(header.Object(), "Progress", {340, 50}, {400, 50}, "bar2");
        progress->fillMethod = engine::Image::FillMethod::Horizontal;
        Label(header.Object(), "LEVEL 12", {340, 100}, {400, 40}).outlineWidth = 2;
        AddButton(header.Object(), {900, 30}, "OK");

        // A paged scroll view of four pages of twelve cells (a button with an icon and a price).
        engine::Image& view = Picture(safe.Object(), "ViewPort", {40, 500}, {1000, 1100}, "panel0");
        view.Object().AddComponent<engine::Mask>();
        engine::UIRect& content = Rect(view.Object(), "Content", {0, 0}, {0, 1100});
        engine::LayoutGroup& pages = content.Object().AddComponent<engine::LayoutGroup>();
        pages.kind = engine::LayoutGroup::Kind::Horizontal;
        pages.spacing = 40;
        pages.fitWidth = true;
        for (int p = 0; p < 4; ++p) {
            engine::UIRect& page = Rect(content.Object(), "Page", {0, 0}, {1000, 1100});
            engine::LayoutGroup& grid = page.Object().AddComponent<engine::LayoutGroup>();
            grid.kind = engine::LayoutGroup::Kind::Grid;
            grid.cellSize = {300, 250};
            grid.gridSpacing = {20, 20};
            grid.childAlignment = engine::Alignment::Center;
            for (int c = 0; c < 12; ++c) {
                engine::Button& cell = AddButton(page.Object(), {0, 0}, "100");
                Picture(cell.Object(), "Icon", {50, 80}, {200, 150}, "icon1");
            }
        }

        // Settings-like controls at the bottom.
        for (int i = 0; i < 3; ++i) {
            engine::Image& back =
                Picture(safe.Object(), "Switch", {40 + 340.0f * i, 300}, {300, 120}, "bar2");
            engine::Toggle& toggle = back.Object().AddComponent<engine::Toggle>();
            toggle.graphic = &Picture(back.Object(), "Knob", {0, 0}, {120, 120}, "icon1");
            toggle.graphic->raycastTarget = false;
        }
        engine::Image& track = Picture(safe.Object(), "Slider", {40, 150}, {1000, 80}, "bar2");
        engine::Slider& slider = track.Object().AddComponent<engine::Slider>();
        engine::Image& fill = Picture(track.Object(), "Fill", {0, 0}, {0, 0}, "bar2");
        fill.raycastTarget = false;
        slider.fillRect = fill.Object().GetComponent<engine::UIRect>();
        slider.fillRect->FillParent();
        slider.handleRect = &Rect(track.Object(), "Handle", {0, 0}, {60, 0});
        slider.handleRect->SetAnchors({0, 0}, {0, 1});
        for (int i = 0; i < 6; ++i)
            AddButton(safe.Object(), {40 + 170.0f * i, 20}, "GO");

        // A column of news rows over the scroll view, faded in.
        engine::UIRect& column = Rect(safe.Object(), "News", {700, 520}, {320, 1000});
        column.Object().AddComponent<engine::GroupFader>().alpha = 0.8f;
        engine::LayoutGroup& rows = column.Object().AddComponent<engine::LayoutGroup>();
        rows.spacing = 10;
        rows.controlChildWidth = true;
        for (int i = 0; i < 10; ++i) {
            engine::Image& row = Picture(column.Object(), "Row", {0, 0}, {0, 80}, "panel0");
            row.raycastTarget = false;
            Label(row.Object(), "NEW SKIN UNLOCKED", {10, 10}, {300, 60}).wrap = false;
        }
    }
    engine::Button& AddButton(engine::SceneObject& parent, glm::vec2 at, const char* text) {
        engine::Image& image = Picture(parent, "Button", at, {150, 100}, "button0");
        engine::Button& button = image.Object().AddComponent<engine::Button>();
        subscriptions.push_back(button.OnClick.Subscribe([this] { ++clicks; }));
        Label(image.Object(), text, {10, 10}, {130, 60});
        return button;
    }

    // One frame of a repeating two-second script: tap a header button, then drag the scroll view a page and
    // back, while a bar fills and a header glows, as tweens would do.
    void Frame(long long frame) {
        const int step = static_cast<int>(frame % 120);
        const auto px = [](float x, float y) { return glm::vec2(x, y); };
        if (step == 0) touch.Press(0, px(960, 130));
        if (step == 4) touch.Release(0, px(960, 130));
        if (step == 10) touch.Press(1, px(300, 800));
        if (step > 10 && step < 100) touch.Move(1, px(300.0f - (step - 10) * 3.0f, 800));
        if (step == 100) touch.Release(1, px(30, 800));
        progress->SetFillAmount(static_cast<float>(step) / 120.0f);
        glow->alpha = 0.6f + 0.4f * static_cast<float>(step % 60) / 60.0f;
        engine.Frame();
    }
};

void Run(benchmark::State& state, bool withUI) {
    UIScene scene(withUI);
    long long frame = 0;
    // Warm up through whole scripts so every buffer has reached its working size.
    for (; frame < 360; ++frame)
        scene.Frame(frame);
    benchsupport::RunCountingAllocations(state, [&] { scene.Frame(frame++); });
    state.counters["elements"] = scene.elements;
    if (scene.router) {
        state.counters["draw_runs"] = static_cast<double>(scene.router->DrawList().runs.size());
        state.counters["quads"] = static_cast<double>(scene.router->DrawList().QuadCount());
        state.counters["clicks"] = scene.clicks;
    }
}

void BM_FrameWithoutUIPass(benchmark::State& state) {
    Run(state, false);
}
void BM_FrameWithUIPass(benchmark::State& state) {
    Run(state, true);
}

// The pass alone, no finger: layout and batch of a still screen.
void BM_UIPassStillScreen(benchmark::State& state) {
    UIScene scene(true);
    for (int i = 0; i < 10; ++i)
        scene.engine.Frame();
    benchsupport::RunCountingAllocations(state, [&] { scene.router->RunPass(); });
}

BENCHMARK(BM_FrameWithoutUIPass);
BENCHMARK(BM_FrameWithUIPass);
BENCHMARK(BM_UIPassStillScreen);

} // namespace

BENCHMARK_MAIN();
