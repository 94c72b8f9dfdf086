// Cost of a game screen made with the UI builder and switched by the director: about 200 elements (two
// headers, a main panel with press-scaled buttons, a marker row and a paged scroll of three pages, a shop
// panel with a grid of buttons, a dialog and the banner strip), with a finger tapping a button and dragging
// the pages while the director fades panels and a dialog in and out on the tween library. Per frame: time,
// heap allocations in the steady state (the goal is none), draw runs and quads. The baseline, measured in the
// same run, is the same scene and script without the UI pass (no layout, pointer routing or batch), so the
// ratio reads as "the UI costs this many bare frames".
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/input/TouchInput.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScreen.h"
#include "game/ui/BannerStrip.h"
#include "game/ui/UIBuilder.h"
#include "game/ui/UIButtonScaleAnim.h"
#include "game/ui/UIDirector.h"
#include "game/ui/UIElementFill.h"
#include "game/ui/UIPagedScroll.h"
#include "game/ui/UITextTimer.h"

#include "bench/support/AllocationsPerFrame.h"

#include <benchmark/benchmark.h>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct MainPanel : game::UIPanel {};
struct ShopPanel : game::UIPanel {};
struct Dialog : game::UIPopup {};
struct ProgressHeader : game::UIHeader {};
struct CoinHeader : game::UIHeader {};

using game::UIBuilder;
using HeaderLocation = game::UIDirector::HeaderLocation;

struct DirectorScene {
    engine::Engine engine{true};
    engine::TouchInput& touch = engine::TouchInput::Install(engine);
    engine::TweenManager& tweens = engine::TweenManager::Install(engine);
    engine::PointerRouter* router = nullptr;
    game::UIDirector* director = nullptr;
    Dialog* dialog = nullptr;
    int clicks = 0;
    std::vector<engine::Subscription> subscriptions;

    explicit DirectorScene(bool withUI) {
        if (withUI) {
            router = &engine::PointerRouter::Install(engine);
            router->Screen().SetSize({1080, 1920});
            router->Screen().SetSafeAreaInsets({90, 60, 0, 0});
        }
        Build();
        // The start-up: views set up, the menu entered.
        engine.Frame();
    }

    engine::Button& Button(engine::SceneObject& parent, const char* label, glm::vec2 at, glm::vec2 size) {
        engine::Button& button = UIBuilder::RoundedButton(parent, "Button", label, size);
        button.Object().GetComponent<engine::UIRect>()->anchoredPosition = at;
        button.Object().AddComponent<game::UIButtonScaleAnim>();
        subscriptions.push_back(button.OnClick.Subscribe([this] { ++clicks; }));
        return button;
    }

    void Build() {
        engine::Scene& scene = engine.ActiveScene();
        engine::Canvas& canvas = UIBuilder::Canvas(scene, "Canvas");
        engine::SceneObject& root = canvas.Object();
        director = &scene.CreateObject("UIDirector").AddComponent<game::UIDirector>();
        director->mainMenuPanel = game::UIDirector::PanelType::Of<MainPanel>();
        director->gameplayPanel = game::UIDirector::PanelType::Of<MainPanel>();

        MainPanel& main = UIBuilder::Panel<MainPanel>(*director, root, "Main");
        UIBuilder::Label(main.Object(), "Title", "RIVER SWEEP", {900, 200}, 96);
        for (int i = 0; i < 6; ++i)
            Button(
                main.Object(), "PLAY",
                {-270.0f + 540.0f * static_cast<float>(i % 2), -500.0f - 200.0f * static_cast<float>(i / 2)},
                {480, 170});
        engine::UIRect& row = engine::UIRect::Create(main.Object(), "Markers");
        row.sizeDelta = {800, 60};
        row.anchoredPosition = {0, 560};
        row.Object().AddComponent<engine::LayoutGroup>().kind = engine::LayoutGroup::Kind::Horizontal;
        auto& markers = row.Object().AddComponent<game::UIElementFill>();
        const auto marker = [](glm::vec4 colour) {
            return engine::Template("Marker", [colour](engine::SceneObject& o) {
                o.AddComponent<engine::UIRect>().sizeDelta = {60, 60};
                auto& image = o.AddComponent<engine::Image>();
                image.color = colour;
                image.cornerRadius = 30;
                image.raycastTarget = false;
            });
        };
        markers.FilledElement = marker({1, 0.8f, 0.2f, 1});
        markers.EmptyElement = marker({0.3f, 0.3f, 0.3f, 1});
        markers.SetFill(4, 10);
        auto& timer = UIBuilder::Label(main.Object(), "Timer", "", {300, 80});
        timer.Object().GetComponent<engine::UIRect>()->anchoredPosition = {0, 460};
        timer.Object().AddComponent<game::UITextTimer>().InitTimer(3600);

        engine::UIRect& widget = engine::UIRect::Create(main.Object(), "Pages");
        widget.sizeDelta = {1000, 700};
        widget.anchoredPosition = {0, 50};
        auto& scroll = widget.Object().AddComponent<game::UIPagedScroll>();
        scroll.AddRequiredElements();
        scroll.ViewPort->Object().AddComponent<engine::Mask>();
        scroll.Content->Object().GetComponent<engine::LayoutGroup>()->spacing = 100;
        for (int p = 0; p < 3; ++p) {
            engine::UIRect& page = engine::UIRect::Create(scroll.Content->Object(), "Page");
            page.sizeDelta = {900, 700};
            auto& grid = page.Object().AddComponent<engine::LayoutGroup>();
            grid.kind = engine::LayoutGroup::Kind::Grid;
            grid.cellSize = {280, 150};
            grid.gridSpacing = {20, 20};
            for (int c = 0; c < 12; ++c)
                Button(page.Object(), "100", {0, 0}, {280, 150});
        }

        ShopPanel& shop = UIBuilder::Panel<ShopPanel>(*director, root, "Shop");
        engine::UIRect& shelf = engine::UIRect::Create(shop.Object(), "Shelf");
        shelf.FillParent({40, 300}, {40, 300});
        auto& shelfGrid = shelf.Object().AddComponent<engine::LayoutGroup>();
        shelfGrid.kind = engine::LayoutGroup::Kind::Grid;
        shelfGrid.cellSize = {300, 144};
        shelfGrid.gridSpacing = {30, 30};
        for (int i = 0; i < 39; ++i)
            Button(shelf.Object(), "BUY", {0, 0}, {300, 144});

        ProgressHeader& bar =
            UIBuilder::Header<ProgressHeader>(*director, HeaderLocation::CENTER, root, "Progress");
        auto& fill = engine::UIRect::Create(bar.Object(), "Fill").Object().AddComponent<engine::Image>();
        fill.fillMethod = engine::Image::FillMethod::Horizontal;
        UIBuilder::Label(bar.Object(), "Level", "LEVEL 12", {400, 80});
        CoinHeader& coins = UIBuilder::Header<CoinHeader>(*director, HeaderLocation::RIGHT, root, "Coins");
        UIBuilder::Label(coins.Object(), "Amount", "1234", {300, 80});

        dialog = &UIBuilder::Popup<Dialog>(*director, root, "Dialog");
        dialog->Object().AddComponent<engine::Image>().color = {0, 0, 0, 0.6f};
        UIBuilder::Label(dialog->Object(), "Question", "Leave the game?", {800, 200});
        Button(dialog->Object(), "YES", {-250, -300}, {400, 170});
        Button(dialog->Object(), "NO", {250, -300}, {400, 170});

        UIBuilder::Banner(scene);
    }

    // One frame of a repeating four-second script: tap a menu button, drag the pages a page and back, switch
    // to the shop and back with fades, and show and close a dialog meanwhile.
    void Frame(long long frame) {
        const int step = static_cast<int>(frame % 240);
        const auto px = [](float x, float y) { return glm::vec2(x, 1920.0f - y); };
        if (step == 0) touch.Press(0, px(270, 460));
        if (step == 6) touch.Release(0, px(270, 460));
        if (step == 10) touch.Press(1, px(540, 1000));
        if (step > 10 && step < 60) touch.Move(1, px(540.0f - (step - 10) * 8.0f, 1000));
        if (step == 60) touch.Release(1, px(140, 1000));
        if (step == 120) director->EnterPanel<ShopPanel>(true);
        if (step == 140) director->EnterHeader<ProgressHeader>(HeaderLocation::CENTER, false, true);
        if (step == 150) director->AppendPopup<Dialog>(true);
        if (step == 200) dialog->Hide(true);
        if (step == 210) director->EnterPanel<MainPanel>(true);
        if (step == 220) director->ExitAllCenterHeaders(true);
        engine.Frame();
    }
};

void Run(benchmark::State& state, bool withUI) {
    DirectorScene scene(withUI);
    long long frame = 0;
    // Warm up through whole scripts so every buffer and the tween pool have reached their working size.
    for (; frame < 720; ++frame)
        scene.Frame(frame);
    benchsupport::RunCountingAllocations(state, [&] { scene.Frame(frame++); });
    state.counters["elements"] = static_cast<double>(scene.engine.FindAll<engine::UIRect>(true).size());
    if (scene.router) {
        state.counters["draw_runs"] = static_cast<double>(scene.router->DrawList().runs.size());
        state.counters["quads"] = static_cast<double>(scene.router->DrawList().QuadCount());
        state.counters["clicks"] = scene.clicks;
    }
}

void BM_DirectorScreenWithoutUIPass(benchmark::State& state) {
    Run(state, false);
}
void BM_DirectorScreenWithUIPass(benchmark::State& state) {
    Run(state, true);
}

BENCHMARK(BM_DirectorScreenWithoutUIPass);
BENCHMARK(BM_DirectorScreenWithUIPass);

} // namespace

BENCHMARK_MAIN();
