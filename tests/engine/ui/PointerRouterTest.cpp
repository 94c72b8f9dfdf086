/*
 * Drives touches through the pointer router and checks which element is hit, which events it gets
 * and in what order, and how buttons and toggles react. A touch goes in through the UIWorld
 * helpers or the touch input, a frame lets the router hit-test and dispatch, and the handlers
 * append to a log or counter that the test compares. Hit tests rely on an earlier layout pass, so
 * the tests run a frame before the first touch unless its absence is the point. Helper positions
 * are canvas units with y upwards; raw touch positions are pixels with y downwards.
 */
#include "engine/input/TouchInput.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UIWorld.h"
#include "tests/support/LogCapture.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using engine::Button;
using engine::GroupFader;
using uitest::DragLog;
using uitest::PointerLog;
using uitest::PressLog;
using uitest::UIWorld;

// Separates two questions that are easy to mix up: which element the point finds, and whether that
// element then acts. An element that is not interactable is still found and still stops the touch.
TEST(PointerRouter, HitTestsHonourFadersMasksAndInactiveElements) {
    // A button at (400, 400)-(600, 600); an overlay covering the screen drawn after it, under a fader.
    struct Scene {
        // Members are initialised in declaration order, so ui must stay first. Overlay must be
        // created after the holder, as that order puts it above the button.
        UIWorld ui;
        engine::UIRect& holder = engine::UIRect::Create(ui.Root(), "Holder");
        Button& button = ui.ButtonBox(holder.Object(), "Button", {400, 400}, {200, 200});
        engine::Image& overlay = ui.ImageBox(ui.Root(), "Overlay", {0, 0}, {1080, 1920});
        GroupFader& overlayFader = overlay.Object().AddComponent<GroupFader>();
        Scene() { holder.FillParent(); }
    };
    struct Case {
        const char* name;
        // Applied before the first frame, so the first layout pass already sees the change.
        std::function<void(Scene&)> setUp;
        const char* hit; // at the button's centre; "" for no element
        int clicks;
    };
    const Case cases[] = {
        {"blocking overlay", [](Scene&) {}, "Overlay", 0},
        {"overlay that passes input", [](Scene& s) { s.overlayFader.blocksInput = false; }, "Button", 1},
        {"inactive overlay", [](Scene& s) { s.overlay.Object().SetActive(false); }, "Button", 1},
        {"overlay that is no raycast target", [](Scene& s) { s.overlay.raycastTarget = false; }, "Button", 1},
        {"invisible overlay still blocks", [](Scene& s) { s.overlayFader.alpha = 0.0f; }, "Overlay", 0},
        {"disabled overlay fader does not count",
         [](Scene& s) {
             // The setting alone would let the touch through to the button; switching the fader
             // off removes its effect, and the overlay blocks again.
             s.overlayFader.blocksInput = false;
             s.overlayFader.SetEnabled(false);
         },
         "Overlay", 0},
        {"button under a fader that passes input",
         [](Scene& s) {
             s.overlay.Object().SetActive(false);
             // Passing input applies to the whole subtree, so the button cannot be hit, and with
             // the overlay inactive nothing is left under the point.
             s.holder.Object().AddComponent<GroupFader>().blocksInput = false;
         },
         "", 0},
        {"nested faders: the outer one passes input",
         [](Scene& s) {
             s.overlay.Object().SetActive(false);
             s.holder.Object().AddComponent<GroupFader>().blocksInput = false;
             // The flags combine with a logical and up the tree, so an inner fader cannot bring
             // back what an outer one gave up.
             s.button.Object().AddComponent<GroupFader>().blocksInput = true;
         },
         "", 0},
        {"button under a fader that is not interactable",
         [](Scene& s) {
             s.overlay.Object().SetActive(false);
             // The button is still found and covers what lies behind it, but the tap makes no
             // click.
             s.holder.Object().AddComponent<GroupFader>().interactable = false;
         },
         "Button", 0},
        {"mask that leaves the point outside",
         [](Scene& s) {
             s.overlay.Object().SetActive(false);
             // The second pair insets the far edges: 1920 - 1420 = 500, which leaves the probe at
             // y = 510 outside the mask although the button itself reaches up to 600.
             s.holder.FillParent({0, 0}, {0, 1420}); // the holder ends at y = 500
             s.holder.Object().AddComponent<engine::Mask>();
         },
         "", 0},
        {"mask around the point",
         [](Scene& s) {
             s.overlay.Object().SetActive(false);
             // Here 1920 - 1400 = 520, so the same probe lies inside the mask.
             s.holder.FillParent({0, 0}, {0, 1400}); // the holder ends at y = 520
             s.holder.Object().AddComponent<engine::Mask>();
         },
         "Button", 1},
        {"mask in the overlay clips only its own children",
         [](Scene& s) { s.overlay.Object().AddComponent<engine::Mask>(); }, "Overlay", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        c.setUp(s);
        int clicks = 0;
        // Subscribed after setUp and before the tap, so the count holds this case's clicks only.
        auto counting = s.button.OnClick.Subscribe([&] { ++clicks; });
        s.ui.Frames(1);
        // The mask case puts the button's centre at y = 500: the centre is probed just below the mask edge.
        const glm::vec2 probe{500, 510};
        EXPECT_EQ(s.ui.HitName(probe), c.hit);
        // The router takes pixels, so the probe is converted first. Its answer has to agree with
        // the hit test: over UI exactly when an element was found.
        EXPECT_EQ(s.ui.router.IsOverUI(UIWorld::Px(probe)), std::string(c.hit) != "");
        s.ui.Tap(probe);
        EXPECT_EQ(clicks, c.clicks);
    }
}

// The press fixes the element, and the release only counts if it ends on that same one. What the
// finger crosses in between does not matter.
TEST(PointerRouter, ClickOnlyWhenReleasedOnThePressedElement) {
    UIWorld ui;
    Button& a = ui.ButtonBox(ui.Root(), "A", {100, 100}, {200, 200});
    Button& b = ui.ButtonBox(ui.Root(), "B", {500, 100}, {200, 200});
    std::vector<std::string> clicks;
    auto subA = a.OnClick.Subscribe([&] { clicks.push_back("A"); });
    auto subB = b.OnClick.Subscribe([&] { clicks.push_back("B"); });
    ui.Frames(1);

    ui.Tap({200, 200});
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));

    clicks.clear();
    // Neither button may click: A lost the finger before the release, and B never had the press.
    ui.Down({200, 200});
    ui.MoveTo({600, 200});
    ui.Up({600, 200});
    EXPECT_TRUE(clicks.empty()) << "pressed on A, released on B";

    // Leaving A does not cancel the press for good. These buttons carry no drag handler, so the
    // long way round is not taken as a drag that would end it.
    ui.Down({200, 200});
    ui.MoveTo({900, 900});
    ui.MoveTo({210, 210});
    ui.Up({210, 210});
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"})) << "dragged off and back onto A";

    clicks.clear();
    // Arriving on a button with the finger already down is not a press.
    ui.Down({900, 900});
    ui.MoveTo({200, 200});
    ui.Up({200, 200});
    EXPECT_TRUE(clicks.empty()) << "pressed on empty screen, released on A";
}

// At half scale pixels and canvas units differ, so a threshold or delta measured in the wrong unit
// would show. The panel handles presses and drags alike, which is why it still gets its click
// after a drag.
TEST(PointerRouter, PressReleaseAndDragEventsComeInOrderPastTheThreshold) {
    UIWorld ui;
    ui.screen.SetSize({540, 960}); // half scale: one pixel is two canvas units
    std::vector<std::string> log;
    engine::Image& panel = ui.ImageBox(ui.Root(), "Panel", {0, 0}, {1080, 1920});
    PointerLog& handler = panel.Object().AddComponent<PointerLog>(log);
    ui.Frames(1);
    // Raw pixels go straight to the touch input here, because the threshold and the event
    // positions are defined in pixels.
    const auto press = [&](glm::vec2 px) {
        ui.touch.Press(0, px);
        ui.Frames(1);
    };
    const auto move = [&](glm::vec2 px) {
        ui.touch.Move(0, px);
        ui.Frames(1);
    };
    press({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"Panel.enter", "Panel.down"}));
    move({106, 100}); // 6 px: below the 10 px threshold
    EXPECT_EQ(log.size(), 2u);
    // The distance is taken from the press point, not from the last position: this step alone is
    // only about 7.2 px. Crossing the threshold sends begin and the first drag in the same frame.
    move({110, 106}); // about 11.7 px from the press
    move({110, 96});
    ui.touch.Release(0, {110, 96});
    ui.Frames(1);
    // On release the order is up, click, end, exit, so a handler learns of the click while its
    // drag is still open.
    EXPECT_EQ(log,
              (std::vector<std::string>{"Panel.enter", "Panel.down", "Panel.begin", "Panel.drag",
                                        "Panel.drag", "Panel.up", "Panel.click", "Panel.end", "Panel.exit"}));
    // The assertion guards the index below. The last recorded event's delta covers only the step
    // from (110, 106) to (110, 96), while pressPosition stays at the first contact.
    ASSERT_EQ(handler.drags.size(), 3u);
    const engine::PointerEvent& second = handler.drags[2];
    EXPECT_EQ(second.delta, glm::vec2(0, -10));
    EXPECT_EQ(second.pressPosition, glm::vec2(100, 100));
    EXPECT_EQ(second.position, glm::vec2(110, 96));
    EXPECT_TRUE(second.dragging);
    // Canvas units: y turned up and twice the pixels.
    EXPECT_EQ(second.canvasDelta, glm::vec2(0, 20));
    // From pixels to canvas: x is 110 x 2 = 220, and y is (960 - 96) x 2 = 1728.
    EXPECT_EQ(second.canvasPosition, glm::vec2(220, 1728));
}

// The cell handles presses and the view around it handles drags. When the drag starts, it goes up
// to the view and the cell's press is ended, so scrolling a list does not click what the finger
// began on.
TEST(PointerRouter, ADragOfTheScrollViewTakesOverTheButtonPressInsideIt) {
    UIWorld ui;
    std::vector<std::string> log;
    engine::Image& view = ui.ImageBox(ui.Root(), "View", {0, 0}, {1080, 1000});
    view.Object().AddComponent<DragLog>(log);
    Button& cell = ui.ButtonBox(view.Object(), "Cell", {100, 100}, {300, 300});
    cell.Object().AddComponent<PressLog>(log);
    int clicks = 0;
    auto counting = cell.OnClick.Subscribe([&] { ++clicks; });
    ui.Frames(1);

    ui.Down({200, 200});
    EXPECT_TRUE(cell.IsPressed());
    // 50 units are well past the threshold. The log shows the handover: the view begins, the cell
    // gets its up, and then the first drag follows.
    ui.MoveTo({150, 200});
    ui.MoveTo({120, 200});
    // The finger is lifted over the cell again, so the missing click comes from the ended press
    // and not from the release position. The jump back to x = 200 accounts for the third drag.
    ui.Up({200, 200});
    EXPECT_EQ(log, (std::vector<std::string>{"Cell.enter", "Cell.down", "View.begin", "Cell.up", "View.drag",
                                             "View.drag", "View.drag", "View.end", "Cell.exit"}));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(cell.IsPressed());

    // A tap with no drag still clicks the cell.
    ui.Tap({200, 200});
    EXPECT_EQ(clicks, 1);
}

// startedOverUI is settled when the finger lands and is already set when OnFingerDown runs, so
// game code can ignore touches that belong to the UI.
TEST(PointerRouter, FingersKnowWhetherTheyLandedOnUI) {
    UIWorld ui;
    ui.ButtonBox(ui.Root(), "Button", {100, 100}, {200, 200});
    std::vector<bool> overUI;
    auto sub =
        ui.touch.OnFingerDown.Subscribe([&](const engine::Finger& f) { overUI.push_back(f.startedOverUI); });
    // Before the first pass nothing has been laid out, so nothing is under any finger yet.
    ui.Down({200, 200});
    ui.Up({200, 200});
    ui.Down({200, 200}, 0);
    // A second finger is judged by its own position while the first still holds the button.
    ui.Down({800, 800}, 1);
    ui.Up({200, 200}, 0);
    ui.Up({800, 800}, 1);
    EXPECT_EQ(overUI, (std::vector<bool>{false, true, false}));
}

// Two moments in one frame are told apart: the over-UI answer is given as the finger lands, the
// press is dispatched after components have run their OnFrame.
TEST(PointerRouter, ThePressGoesToTheElementTheOverUIAnswerFound) {
    UIWorld ui;
    Button& button = ui.ButtonBox(ui.Root(), "Button", {100, 100}, {200, 200});
    int presses = 0;
    auto sub = button.OnPress.Subscribe([&] { ++presses; });
    ui.Frames(1);
    // Hidden during the frame the finger lands in: the player saw it, so the touch was over UI, but a hidden
    // button takes no press.
    struct Hider : engine::Component {
        engine::SceneObject* target = nullptr;
        void OnFrame() override {
            // The component is added before its target is assigned, hence the null check.
            if (target) target->SetActive(false);
        }
    };
    ui.Scene().CreateObject("Hider").AddComponent<Hider>().target = &button.Object();
    bool overUI = false;
    auto down = ui.touch.OnFingerDown.Subscribe([&](const engine::Finger& f) { overUI = f.startedOverUI; });
    ui.Down({200, 200});
    EXPECT_TRUE(overUI);
    EXPECT_EQ(presses, 0);
}

// An exception from a subscriber passes through OnClick into the button's OnPointerClick call. The
// router catches it there, logs the object and the message, and disables that component, so one
// broken handler does not stop input for the others.
TEST(PointerRouter, AHandlerThatThrowsIsSwitchedOffAndTheUIGoesOn) {
    // Created before the world, so it captures messages from the world's whole lifetime.
    testsupport::LogCapture logs;
    UIWorld ui;
    Button& bad = ui.ButtonBox(ui.Root(), "Bad", {100, 100}, {200, 200});
    Button& good = ui.ButtonBox(ui.Root(), "Good", {500, 100}, {200, 200});
    auto thrower = bad.OnClick.Subscribe([] { throw std::runtime_error("boom"); });
    int goodClicks = 0;
    auto counting = good.OnClick.Subscribe([&] { ++goodClicks; });
    ui.Frames(1);
    ui.Tap({200, 200});
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "on 'Bad' failed in OnPointerClick: boom"), 1);
    EXPECT_FALSE(bad.IsEnabled());
    // The tap on the second button shows that dispatch still works after the failure.
    ui.Tap({600, 200});
    EXPECT_EQ(goodClicks, 1);
}

// Enter goes to the child and its ancestors, down only to the nearest handler. Once the child is
// destroyed the press has no owner, and it is not handed to the panel: no up, click or drag
// reaches it, although the finger moves about 14 units.
TEST(PointerRouter, AnElementDestroyedWhileHeldIsForgotten) {
    UIWorld ui;
    std::vector<std::string> log;
    engine::Image& panel = ui.ImageBox(ui.Root(), "Panel", {0, 0}, {500, 500});
    panel.Object().AddComponent<PointerLog>(log);
    engine::Image& child = ui.ImageBox(panel.Object(), "Child", {100, 100}, {100, 100});
    child.Object().AddComponent<PointerLog>(log);
    ui.Frames(1);
    ui.Down({150, 150});
    child.Object().Destroy();
    // Runs a pass with the finger still down, so the router has to drop its references to the
    // child before the next move.
    ui.Frames(1);
    ui.MoveTo({160, 160});
    ui.Up({160, 160});
    // The panel saw the finger land on its child (enter) and lift over itself; the destroyed child is gone.
    EXPECT_EQ(log, (std::vector<std::string>{"Child.enter", "Panel.enter", "Child.down", "Panel.exit"}));
    EXPECT_EQ(ui.HitName({150, 150}), "Panel");
}

// The pressed tint needs both a held press and the finger over the button, so it goes when the
// finger slides off and returns when it comes back.
TEST(PointerRouter, ButtonsTintTheirImageByState) {
    UIWorld ui;
    Button& button = ui.ButtonBox(ui.Root(), "Button", {100, 100}, {200, 200});
    engine::Image& image = *button.targetImage;
    ui.Frames(1);
    EXPECT_EQ(image.tint, button.normalTint);
    ui.Down({200, 200});
    EXPECT_EQ(image.tint, button.pressedTint);
    ui.MoveTo({700, 700});
    EXPECT_EQ(image.tint, button.normalTint) << "the finger slid off";
    ui.MoveTo({200, 200});
    EXPECT_EQ(image.tint, button.pressedTint);
    ui.Up({200, 200});
    EXPECT_EQ(image.tint, button.normalTint);
    // The field is plain data; the tint follows on the next frame.
    button.interactable = false;
    ui.Frames(1);
    EXPECT_EQ(image.tint, button.disabledTint);
    int presses = 0;
    auto sub = button.OnPress.Subscribe([&] { ++presses; });
    ui.Tap({200, 200});
    EXPECT_EQ(presses, 0);
    // The draw list multiplies the tint into the colour.
    EXPECT_EQ(ui.router.DrawList().vertices.front().color, image.color * button.disabledTint);
}

// A click flips the value and reports it, while the graphic's enabled state mirrors the value.
TEST(PointerRouter, TogglesFlipOnClickAndShowTheirGraphic) {
    UIWorld ui;
    engine::Image& back = ui.ImageBox(ui.Root(), "Switch", {100, 100}, {200, 100});
    auto& toggle = back.Object().AddComponent<engine::Toggle>();
    toggle.graphic = &ui.ImageBox(back.Object(), "Knob", {0, 0}, {100, 100});
    // The knob takes no hits itself, so the taps are answered by the switch image behind it.
    toggle.graphic->raycastTarget = false;
    std::vector<bool> values;
    auto sub = toggle.OnValueChanged.Subscribe([&](bool on) { values.push_back(on); });
    ui.Frames(1);
    EXPECT_FALSE(toggle.graphic->IsEnabled());
    ui.Tap({150, 150});
    ui.Tap({150, 150});
    EXPECT_EQ(values, (std::vector<bool>{true, false}));
    // Setting the field from code updates the graphic on the next frame but raises no event, so
    // the count stays at two.
    toggle.isOn = true;
    ui.Frames(1);
    EXPECT_TRUE(toggle.graphic->IsEnabled());
    EXPECT_EQ(values.size(), 2u);
}
