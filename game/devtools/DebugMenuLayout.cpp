/*
 * Builds the developer overlay entirely in code, with no asset behind it. Build makes the canvas
 * and its safe frame, puts the button, the graph and the menu in that frame, then connects them
 * once all of them exist. The row templates are functions that fill an empty root with the parts
 * of one control; BuildMenu hands them to DebugUI together with the column that is to hold the
 * rows. Each template gives its root the same height through RowRoot, and the vertical column
 * supplies the width.
 */
#include "game/devtools/DebugMenuLayout.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIRect.h"
#include "game/control/DebugUI.h"
#include "game/core/StaticHelper.h"
#include "game/devtools/DebugGraphView.h"
#include "game/devtools/DebugListScroll.h"
#include "game/devtools/DisableIfReleaseBuild.h"
#include "game/ui/CanvasSetup.h"
#include "game/ui/UIBuilder.h"
#include "game/ui/UIButtonScaleAnim.h"

namespace game {

namespace {

using B = UIBuilder;

// Height of the band kept free above the list. The title is one gap shorter than this, and the
// viewport's top inset adds all of it to the margin, so the two stay apart only while both use
// this constant.
constexpr float TITLE_HEIGHT = 140.0f;
// Used for the arrows' own width and for the label's inset between them, so changing it moves both
// together.
constexpr float ARROW_WIDTH = 220.0f;
constexpr float ROW_FONT_SIZE = 60.0f;
constexpr float ROW_CORNER = 28.0f;
const glm::vec4 DARK_TEXT{0.06f, 0.08f, 0.14f, 1.0f};
const glm::vec4 MENU_BACKDROP{0.02f, 0.03f, 0.07f, 0.94f};

// Makes a one-line text that shrinks to its box: with wrapping off, a long label goes from 60 down
// to 24 units in size instead of breaking. The rectangle is left unplaced, so each caller has to
// set its anchors or fill the parent.
engine::Text& RowText(engine::SceneObject& parent, const char* name, glm::vec4 color, bool outlined) {
    engine::UIRect& rect = engine::UIRect::Create(parent, name);
    auto& text = rect.Object().AddComponent<engine::Text>();
    text.font = B::FONT;
    text.color = color;
    text.outlineColor = B::OUTLINE_COLOR;
    text.outlineWidth = outlined ? B::LABEL_OUTLINE : 0.0f;
    text.autoFit = true;
    text.minSize = 24.0f;
    text.maxSize = ROW_FONT_SIZE;
    text.wrap = false;
    return text;
}

// The zero width is a placeholder that the list's column replaces, because it controls its
// children's width. It does not control their height, so the 150 set here is what decides how tall
// a row is.
engine::UIRect& RowRoot(engine::SceneObject& root) {
    auto& rect = root.AddComponent<engine::UIRect>();
    rect.sizeDelta = {0.0f, DebugMenuLayout::ROW_HEIGHT};
    return rect;
}

// A dark rounded plate under a row's parts; it takes no touches, so drags on it scroll the list.
void Plate(engine::SceneObject& root) {
    auto& plate = root.AddComponent<engine::Image>();
    plate.color = B::PANEL_COLOR;
    plate.cornerRadius = ROW_CORNER;
    plate.raycastTarget = false;
}

// The function inside captures nothing, here and in the other templates, so a template stays
// usable after the call that made it has returned.
engine::Template ButtonTemplate() {
    return {"DebugButtonRow", [](engine::SceneObject& root) {
                RowRoot(root);
                // The image, the button and its scale animation sit on a child that fills the row,
                // which keeps them off the root that the column positions and sizes.
                engine::UIRect& back = engine::UIRect::Create(root, "Background");
                back.FillParent();
                auto& image = back.Object().AddComponent<engine::Image>();
                image.cornerRadius = ROW_CORNER;
                back.Object().AddComponent<engine::Button>();
                back.Object().AddComponent<UIButtonScaleAnim>();
                engine::Text& label = RowText(back.Object(), "Label", DARK_TEXT, false);
                B::RectOf(label).FillParent({32, 16}, {32, 16});
            }};
}

engine::Template LeftRightTemplate() {
    return {"DebugLeftRightRow", [](engine::SceneObject& root) {
                RowRoot(root);
                Plate(root);
                for (const char* side : {"Left", "Right"}) {
                    const bool left = side[0] == 'L';
                    engine::UIRect& rect = engine::UIRect::Create(root, side);
                    // Both anchors share one x, 0 for the left arrow and 1 for the right, and the
                    // pivot is on that same edge, so each 220-wide arrow grows inwards from its
                    // side. The anchors span the full height, so a height delta of 0 means as tall
                    // as the row.
                    rect.SetAnchors({left ? 0.0f : 1.0f, 0.0f}, {left ? 0.0f : 1.0f, 1.0f});
                    rect.pivot = {left ? 0.0f : 1.0f, 0.5f};
                    rect.sizeDelta = {ARROW_WIDTH, 0.0f};
                    auto& image = rect.Object().AddComponent<engine::Image>();
                    image.cornerRadius = ROW_CORNER;
                    rect.Object().AddComponent<engine::Button>();
                    rect.Object().AddComponent<UIButtonScaleAnim>();
                    engine::Text& arrow = RowText(rect.Object(), "Arrow", DARK_TEXT, false);
                    arrow.text = left ? "<" : ">";
                    arrow.maxSize = 80.0f;
                    B::RectOf(arrow).FillParent();
                }
                engine::Text& label = RowText(root, "Label", B::TEXT_COLOR, true);
                // Each side is inset by an arrow plus a gap, so the label cannot run under the
                // arrows however long its text is.
                B::RectOf(label).FillParent({ARROW_WIDTH + B::GAP, 8}, {ARROW_WIDTH + B::GAP, 8});
            }};
}

// The row is divided by fractions of its width: label up to 0.4, track from 0.42 to 0.78, value
// from 0.8. In a row 1000 wide the track runs from 420 to 780, with 20 free on both sides of it.
// Widening one part means moving its neighbours.
engine::Template SliderTemplate() {
    return {
        "DebugSliderRow", [](engine::SceneObject& root) {
            RowRoot(root);
            Plate(root);
            engine::Text& label = RowText(root, "Label", B::TEXT_COLOR, true);
            label.alignment = engine::Alignment::Left;
            B::RectOf(label).SetAnchors({0.0f, 0.0f}, {0.4f, 1.0f});
            // SetOffsets takes signed corner offsets, unlike the positive insets given to
            // FillParent, so the top needs -8 to move inwards. In a 150 row that leaves the text
            // 134 high.
            B::RectOf(label).SetOffsets({B::GAP, 8}, {0, -8});
            engine::Text& value = RowText(root, "Value", B::TEXT_COLOR, true);
            B::RectOf(value).SetAnchors({0.8f, 0.0f}, {1.0f, 1.0f});
            B::RectOf(value).SetOffsets({0, 8}, {-B::GAP, -8});

            engine::UIRect& track = engine::UIRect::Create(root, "Slider");
            track.SetAnchors({0.42f, 0.5f}, {0.78f, 0.5f});
            // The track's width comes from its anchors alone, and its height of 100 is far more
            // than the 24 of the groove drawn in it.
            track.sizeDelta = {0.0f, 100.0f};
            auto& trackImage = track.Object().AddComponent<engine::Image>();
            trackImage.color = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f); // a wide, invisible target for the finger
            auto& slider = track.Object().AddComponent<engine::Slider>();
            engine::Image& groove = B::Box(track.Object(), "Groove", {0.0f, 24.0f}, {1, 1, 1, 0.3f}, 12.0f);
            B::RectOf(groove).SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
            engine::Image& fill = B::Box(track.Object(), "Fill", {0.0f, 24.0f}, B::ACCENT_COLOR, 12.0f);
            // The radius is half the side, 42 of 84, which makes the handle a circle; the 12 of 24
            // on the groove and the fill rounds their ends the same way.
            engine::Image& handle = B::Box(track.Object(), "Handle", {84.0f, 84.0f}, B::TEXT_COLOR, 42.0f);
            // The fill and the handle get no anchors here, unlike the groove, because they are
            // handed to the slider to move.
            slider.fillRect = &B::RectOf(fill);
            slider.handleRect = &B::RectOf(handle);
        }};
}

engine::Template ToggleTemplate() {
    return {
        "DebugToggleRow", [](engine::SceneObject& root) {
            RowRoot(root);
            // Plate is not used here because it turns touches off, and the Toggle on this same
            // root needs them across the whole row.
            auto& plate = root.AddComponent<engine::Image>();
            plate.color = B::PANEL_COLOR;
            plate.cornerRadius = ROW_CORNER;
            auto& toggle = root.AddComponent<engine::Toggle>();
            engine::Image& box = B::Box(root, "Box", {100.0f, 100.0f}, B::TEXT_COLOR, 20.0f);
            B::Pin(B::RectOf(box), {0.0f, 0.5f}, {B::GAP, 0.0f}, {0.0f, 0.5f});
            engine::Image& check = B::Box(box.Object(), "Checkmark", {64.0f, 64.0f}, B::ACCENT_COLOR, 14.0f);
            toggle.graphic = &check;
            engine::Text& label = RowText(root, "Label", B::TEXT_COLOR, true);
            label.alignment = engine::Alignment::Left;
            // The left inset is a gap, the 100-wide box and another gap, so it has to change along
            // with the box's size.
            B::RectOf(label).FillParent({100.0f + 2 * B::GAP, 8}, {B::GAP, 8});
        }};
}

engine::Template InlinePanelTemplate() {
    return {"DebugInlineRow", [](engine::SceneObject& root) {
                RowRoot(root);
                auto& row = root.AddComponent<engine::LayoutGroup>();
                row.kind = engine::LayoutGroup::Kind::Horizontal;
                row.spacing = DebugMenuLayout::ROW_GAP;
                // Controls placed in this row share its width and take its height, so their own
                // 150 from RowRoot does not count inside it.
                row.controlChildWidth = true;
                row.controlChildHeight = true;
            }};
}

// Sets `out` as its last step; Build dereferences it straight away, so every path through here has
// to assign it.
void BuildMenu(engine::SceneObject& safe, DebugUI*& out) {
    engine::UIRect& menuRect = engine::UIRect::Create(safe, DebugMenuLayout::MENU_NAME);
    menuRect.FillParent();
    engine::SceneObject& menu = menuRect.Object();
    B::Backdrop(menu, "Backdrop", MENU_BACKDROP);
    engine::Text& title = B::Label(menu, "Title", "DEBUG MENU", {900.0f, TITLE_HEIGHT - B::GAP}, 80.0f);
    B::Pin(B::RectOf(title), {0.5f, 1.0f}, {0.0f, -B::MARGIN});

    engine::UIRect& viewport = engine::UIRect::Create(menu, "Viewport");
    viewport.FillParent({B::MARGIN, B::MARGIN}, {B::MARGIN, B::MARGIN + TITLE_HEIGHT});
    auto& window = viewport.Object().AddComponent<engine::Image>();
    // Fully transparent, but unlike Plate it does not switch touches off, so a drag that starts
    // between two rows can still land on the window and scroll the list.
    window.color = glm::vec4(0.0f);
    viewport.Object().AddComponent<engine::Mask>().showMaskGraphic = false;

    engine::UIRect& list = engine::UIRect::Create(viewport.Object(), "ItemList");
    // Anchored and pivoted at the top edge, so the column grows downwards as rows are added and a
    // positive anchored y lifts it. DebugListScroll depends on this when it clamps from 0 to the
    // overflow.
    list.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    list.pivot = {0.5f, 1.0f};
    list.sizeDelta = {0.0f, 0.0f};
    auto& column = list.Object().AddComponent<engine::LayoutGroup>();
    column.kind = engine::LayoutGroup::Kind::Vertical;
    column.spacing = DebugMenuLayout::ROW_GAP;
    column.controlChildWidth = true;
    // With this set the column's height follows its rows, and DebugListScroll asks for the
    // preferred height instead of the placed one.
    column.fitHeight = true;
    auto& scroll = viewport.Object().AddComponent<DebugListScroll>();
    scroll.content = &list;
    scroll.viewport = &viewport;

    DebugUI& debug = menu.AddComponent<DebugUI>();
    debug.buttonPrefab = ButtonTemplate();
    debug.leftRightButtonPrefab = LeftRightTemplate();
    debug.sliderPrefab = SliderTemplate();
    debug.togglePrefab = ToggleTemplate();
    debug.inlinePanelPrefab = InlinePanelTemplate();
    debug.itemList = &list.Object();
    // Closed until the button opens it; its creation step waits for that.
    menu.SetActive(false);
    out = &debug;
}

} // namespace

DebugUI& DebugMenuLayout::Build(engine::Scene& scene) {
    engine::Canvas& canvas = B::Canvas(scene, CANVAS_NAME, SORT_ORDER);
    canvas.Object().AddComponent<DisableIfReleaseBuild>();
    engine::SceneObject& safe = B::SafeFrame(canvas.Object()).Object();

    engine::Button& button =
        B::RoundedButton(safe, CanvasSetup::DEBUG_BUTTON_NAME, "DBG", glm::vec2(BUTTON_SIZE));
    // Needs RoundedButton to have put the Image on the button's own object.
    button.Object().GetComponent<engine::Image>()->color = B::PANEL_COLOR;
    B::Pin(B::RectOf(button), {0.0f, 1.0f}, {B::MARGIN, -B::MARGIN});

    engine::Image& graph = B::Box(safe, GRAPH_NAME, GRAPH_SIZE, B::PANEL_COLOR, 24.0f);
    // The offset adds the button's height and a gap to the margin, which puts the graph right
    // under the button.
    B::Pin(B::RectOf(graph), {0.0f, 1.0f}, {B::MARGIN, -(B::MARGIN + BUTTON_SIZE + B::GAP)});
    graph.Object().AddComponent<DebugGraphView>();
    graph.Object().SetActive(false);

    DebugUI* debug = nullptr;
    BuildMenu(safe, debug);
    debug->debugGraph = &graph.Object();
    auto& setup = canvas.Object().AddComponent<CanvasSetup>();
    // Connected from here because the menu is inactive, so its own creation step has not run and
    // could not listen for the click that opens it.
    debug->OpenOn(setup.OnDebugButtonClicked);
    // DisableIfReleaseBuild reads this on its first frame; left null, the menu's
    // `enabledInRelease` could not keep the overlay.
    StaticHelper::debugUI = debug;
    return *debug;
}

} // namespace game
