/*
 * Builds the whole customize screen in code and wires its parts to the Customize panel. The
 * helpers above Build make templates and info views, and Build places them under the safe frame.
 * Vertical positions are stacked from the bottom: info area, markers, pages, each starting from
 * the sum below it, and the preview gets what is left under the top bar. Siblings made later lie
 * over earlier ones, so the order of creation matters. CustomizeInfo and CustomizePageNumbers look
 * up some children by name, so those names are part of the contract.
 */
#include "game/ui/screens/CustomizeLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/customize/CustomizeCell.h"
#include "game/customize/CustomizePage.h"
#include "game/ui/FloatingErrorText.h"
#include "game/ui/UIBuilder.h"
#include "game/ui/UIButtonScaleAnim.h"
#include "game/ui/UIDirector.h"
#include "game/ui/UIPagedScroll.h"
#include "game/ui/screens/Customize.h"
#include "game/ui/screens/CustomizeBoatSwitchListener.h"
#include "game/ui/screens/CustomizeInfo.h"
#include "game/ui/screens/CustomizePageNumbers.h"

#include <string>
#include <utility>

namespace game {

namespace {

using B = UIBuilder;
using Type = UnlockSystem::UNLOCK_TYPE;

// Sizes, canvas units of the 1080x1920 reference.
constexpr glm::vec2 BACK_SIZE{260.0f, 150.0f};
// The top left corner belongs to the developer button (144 units square, a margin from the edges).
constexpr float DEVELOPER_CORNER = 48.0f + 144.0f;
// Comes to 1080 - 64 - 192 - 260 - 300 - 64 = 200 units. The first 260 is the width in BACK_SIZE
// written out again, so the two must change together.
constexpr float TITLE_WIDTH = 1080.0f - 2 * 32.0f - DEVELOPER_CORNER - 260.0f - 300.0f - 2 * 32.0f;
constexpr float TOP_BAR_HEIGHT = 150.0f;
constexpr float TITLE_FONT_SIZE = 100.0f;
constexpr float CELL_SIZE = 270.0f;
constexpr float CELL_GAP = 24.0f;
constexpr int COLUMNS = 3;
constexpr float CELL_RADIUS = 40.0f;
constexpr float RING = 12.0f;
// Leaves (270 - 220) / 2 = 25 units on each side of the icon, so the 12-unit ring stays visible
// around it.
constexpr float ICON_SIZE = 220.0f;
constexpr float BADGE_SIZE = 72.0f;
// Three rows need 3 * 270 + 2 * 24 = 858 units of height. Three columns need the same 858 of the
// 984 width, which leaves 126 spare.
constexpr glm::vec2 PAGE_SIZE{984.0f, 3 * CELL_SIZE + 2 * CELL_GAP};
constexpr float PAGE_SPACING = 96.0f;
constexpr float MARKER_SIZE = 34.0f;
// The current marker is enlarged by CustomizePageNumbers to 34 * 1.25 = 42.5 units, which still
// fits this height.
constexpr float MARKERS_HEIGHT = 50.0f;
constexpr glm::vec2 INFO_SIZE{984.0f, 200.0f};
constexpr glm::vec2 UNLOCK_SIZE{640.0f, 190.0f};
constexpr float COIN_SIZE = 64.0f;
constexpr float PREVIEW_BOAT_SIZE = 280.0f;
constexpr float PREVIEW_NAME_WIDTH = 480.0f;

const glm::vec4 BACKGROUND{0.07f, 0.11f, 0.20f, 1.0f};
const glm::vec4 CELL_COLOR{0.12f, 0.16f, 0.28f, 1.0f};
const glm::vec4 OWNED_COLOR{0.20f, 0.27f, 0.43f, 1.0f};
const glm::vec4 PREVIEW_COLOR{0.15f, 0.21f, 0.35f, 1.0f};
const glm::vec4 MARKER_OFF_COLOR{0.36f, 0.40f, 0.52f, 1.0f};
const glm::vec4 ERROR_COLOR{1.0f, 0.38f, 0.32f, 1.0f};

// A rounded ring of `color` filling `parent`, with `inner` inside it.
engine::SceneObject& Ring(engine::SceneObject& parent, std::string name, glm::vec4 color, glm::vec4 inner) {
    // The zero size is only a placeholder, since FillParent stretches the box over its parent.
    engine::Image& outer = B::Box(parent, std::move(name), glm::vec2(0.0f), color, CELL_RADIUS);
    B::RectOf(outer).FillParent();
    // The inner radius is smaller by the ring's width, 40 - 12 = 28, so both corners share a
    // centre and the ring keeps an even thickness round the bend.
    engine::Image& fill = B::Box(outer.Object(), "Inner", glm::vec2(0.0f), inner, CELL_RADIUS - RING);
    B::RectOf(fill).FillParent(glm::vec2(RING), glm::vec2(RING));
    return outer.Object();
}

// A cell: the owned fill, the selected and highlighted rings, the icon, and the locked badge over it.
engine::Template CellTemplate() {
    // The builder captures nothing, so it can run after this function has returned; it depends
    // only on the root it is given and on constants.
    return engine::Template("CustomizeCell", [](engine::SceneObject& root) {
        auto& rect = root.AddComponent<engine::UIRect>();
        rect.sizeDelta = glm::vec2(CELL_SIZE);
        auto& back = root.AddComponent<engine::Image>();
        back.color = CELL_COLOR;
        back.cornerRadius = CELL_RADIUS;
        auto& button = root.AddComponent<engine::Button>();
        root.AddComponent<UIButtonScaleAnim>();
        auto& cell = root.AddComponent<CustomizeCell>();
        cell.button = &button;

        // Made before the rings, the icon and the badge so that it lies beneath them all.
        engine::Image& owned = B::Box(root, "Unlocked", glm::vec2(0.0f), OWNED_COLOR, CELL_RADIUS);
        B::RectOf(owned).FillParent();
        cell.stateUnlocked = &owned.Object();
        // The ring's inside repeats the owned colour, so a selected cell keeps its owned look
        // within the accent edge.
        cell.stateSelected = &Ring(root, "Selected", B::ACCENT_COLOR, OWNED_COLOR);
        cell.stateHighlighted =
            &Ring(root, "Highlighted", B::COIN_COLOR, glm::vec4(0.42f, 0.38f, 0.20f, 1.0f));

        engine::Image& icon = B::Box(root, "Icon", glm::vec2(ICON_SIZE), glm::vec4(1.0f), 0.0f);
        B::Pin(B::RectOf(icon), {0.5f, 0.5f}, {0.0f, 0.0f}, glm::vec2(0.5f));
        cell.icon = &icon;

        // A radius of half the side, 36 of 72, turns the square into a disc.
        engine::Image& badge = B::Box(root, "Locked", glm::vec2(BADGE_SIZE),
                                      glm::vec4(0.05f, 0.07f, 0.13f, 0.9f), BADGE_SIZE / 2);
        // Moves the badge 12 + 4 = 16 units in from the top right corner on both axes, so it
        // clears the ring.
        B::Pin(B::RectOf(badge), {1.0f, 1.0f}, {-RING - 4.0f, -RING - 4.0f});
        B::Label(badge.Object(), "Mark", CustomizeLayout::LOCKED_MARK, glm::vec2(BADGE_SIZE), 52.0f);
        cell.stateLocked = &badge.Object();
    });
}

// A page: its grid of cells, and the note a page without skins shows.
engine::Template PageTemplate() {
    return engine::Template("CustomizePage", [](engine::SceneObject& root) {
        auto& rect = root.AddComponent<engine::UIRect>();
        rect.sizeDelta = PAGE_SIZE;
        auto& page = root.AddComponent<CustomizePage>();
        engine::UIRect& grid = engine::UIRect::Create(root, "Grid");
        grid.FillParent();
        auto& layout = grid.Object().AddComponent<engine::LayoutGroup>();
        layout.kind = engine::LayoutGroup::Kind::Grid;
        layout.cellSize = glm::vec2(CELL_SIZE);
        layout.gridSpacing = glm::vec2(CELL_GAP);
        // The column count is fixed and the rows follow from the number of cells: 7 cells give
        // rows of 3, 3 and 1. More than 9 cells would need more height than PAGE_SIZE gives.
        layout.constraint = engine::LayoutGroup::Constraint::FixedColumnCount;
        layout.constraintCount = COLUMNS;
        layout.childAlignment = engine::Alignment::Top;
        page.cellParent = &grid.Object();
        engine::Text& note = B::FittedLabel(root, "Empty", CustomizeLayout::COMING_SOON_TEXT,
                                            {PAGE_SIZE.x - 2 * B::MARGIN, 200.0f}, 84.0f);
        note.Object().SetActive(false);
        page.emptyNote = &note.Object();
    });
}

engine::Template MarkerTemplate() {
    return engine::Template("PageNumber", [](engine::SceneObject& root) {
        auto& rect = root.AddComponent<engine::UIRect>();
        rect.sizeDelta = glm::vec2(MARKER_SIZE);
        // CustomizePageNumbers scales the marker's root, and the centred pivot makes it grow
        // evenly instead of drifting to one side.
        rect.pivot = glm::vec2(0.5f);
        // The child names come from CustomizePageNumbers because SetMarker finds the children by
        // them. Both start active; SetMarker leaves just one of them on.
        B::Box(root, CustomizePageNumbers::ACTIVE, glm::vec2(MARKER_SIZE), B::ACCENT_COLOR, MARKER_SIZE / 2);
        B::Box(root, CustomizePageNumbers::INACTIVE, glm::vec2(MARKER_SIZE), MARKER_OFF_COLOR,
               MARKER_SIZE / 2);
    });
}

engine::Template ErrorTextTemplate() {
    return engine::Template("FloatingErrorText", [](engine::SceneObject& root) {
        auto& rect = root.AddComponent<engine::UIRect>();
        // 640 + 200 = 840 units wide, so the message may run past the unlock button's edges.
        rect.sizeDelta = {UNLOCK_SIZE.x + 200.0f, 110.0f};
        auto& text = root.AddComponent<engine::Text>();
        text.text = CustomizeInfo::NOT_ENOUGH_COINS;
        text.font = B::FONT;
        text.fontSize = 80.0f;
        text.color = ERROR_COLOR;
        text.outlineColor = B::OUTLINE_COLOR;
        text.outlineWidth = B::LABEL_OUTLINE;
        // The text rises from the coin view, so it must not catch touches meant for the unlock
        // button.
        text.raycastTarget = false;
        root.AddComponent<FloatingErrorText>().label = &text;
    });
}

// An info view: one root that fills the area, with its fader.
CustomizeInfo::InfoView View(engine::SceneObject& info, std::string name, Type type) {
    engine::GroupFader& fader = B::FadeGroup(info, std::move(name));
    engine::UIRect& rect = B::RectOf(fader);
    // ShowView scales this rectangle from 0 to 1, and the centred pivot makes it pop out of its
    // middle.
    rect.pivot = glm::vec2(0.5f);
    // Every view starts hidden; CustomizeInfo::EnterView activates the one the page needs.
    fader.Object().SetActive(false);
    return {&fader, &rect, type};
}

// The random unlock: the button ("Button") with its label above the coin and the price
// ("CoinHolder/Value").
engine::Button& CoinView(engine::SceneObject& view) {
    // The names "Button", "CoinHolder" and "Value" together form CustomizeInfo::VALUE_PATH. If one
    // is renamed alone, UpdateCoinView only logs a warning and the price stays at the "0" set
    // here.
    engine::Button& button =
        B::PressableButton(view, "Button", CustomizeLayout::UNLOCK_TEXT, UNLOCK_SIZE, B::BUTTON_COLOR);
    // Insets are left and bottom, then right and top. The label gets 190 - 96 - 14 = 80 units of
    // height, and its lower edge at 96 sits just above the coin row, which spans 14 to 94.
    if (engine::SceneObject* label = button.Object().Find("Label"))
        label->GetComponent<engine::UIRect>()->FillParent({24.0f, 96.0f}, {24.0f, 14.0f});
    engine::UIRect& holder = engine::UIRect::Create(button.Object(), "CoinHolder");
    holder.sizeDelta = {UNLOCK_SIZE.x - 48.0f, 80.0f};
    B::Pin(holder, {0.5f, 0.0f}, {0.0f, 14.0f});
    const float valueWidth = 240.0f;
    engine::Image& coin = B::CoinIcon(holder.Object(), COIN_SIZE);
    // The coin and the price are centred as one group: each moves off the middle by half of the
    // other's width plus half of the space between them. That space is B::GAP / 2.
    B::Pin(B::RectOf(coin), {0.5f, 0.5f}, {-(valueWidth + B::GAP / 2) / 2, 0.0f}, glm::vec2(0.5f));
    engine::Text& value = B::FittedLabel(holder.Object(), "Value", "0", {valueWidth, 80.0f}, 72.0f);
    // Keeps the first digit next to the coin however short the price is.
    value.alignment = engine::Alignment::Left;
    B::Pin(B::RectOf(value), {0.5f, 0.5f}, {(COIN_SIZE + B::GAP / 2) / 2, 0.0f}, glm::vec2(0.5f));
    return button;
}

} // namespace

Customize& CustomizeLayout::Build(UIDirector& director, engine::SceneObject& canvas) {
    Customize& customize = B::Panel<Customize>(director, canvas, "Customize");
    B::Backdrop(customize.Object(), "Backdrop", BACKGROUND);
    // The backdrop above and the input blocker below hang on the panel itself, so they also cover
    // the edges outside the safe frame. Everything else goes inside it.
    engine::SceneObject& safe = B::SafeFrame(customize.Object()).Object();

    // Along the top: back at the left (clear of the developer button's corner), then the title; the coin
    // header takes the right.
    engine::Button& back =
        B::PressableButton(safe, "BackButton", BACK_TEXT, BACK_SIZE, B::SECONDARY_BUTTON_COLOR);
    B::Pin(B::RectOf(back), {0.0f, 1.0f}, {DEVELOPER_CORNER + B::GAP, -B::GAP});
    customize.backButton = &back;
    engine::Text& title =
        B::FittedLabel(safe, "Title", TITLE, {TITLE_WIDTH, TOP_BAR_HEIGHT}, TITLE_FONT_SIZE);
    // The title starts where the back button ends plus one more gap: 192 + 260 = 452 units and two
    // gaps from the left.
    B::Pin(B::RectOf(title), {0.0f, 1.0f}, {DEVELOPER_CORNER + 2 * B::GAP + BACK_SIZE.x, -B::GAP});

    // From the bottom up: the info area over the banner's room, the page markers, the pages.
    engine::UIRect& info = engine::UIRect::Create(safe, "Info");
    info.sizeDelta = INFO_SIZE;
    B::Pin(info, {0.5f, 0.0f}, {0.0f, B::BottomReserve()});
    auto& infoArea = info.Object().AddComponent<CustomizeInfo>();
    infoArea.prefabFloatingErrorText = ErrorTextTemplate();
    CustomizeInfo::InfoView coins = View(info.Object(), "CoinView", Type::Coins);
    customize.unlockButton = &CoinView(coins.rect->Object());
    CustomizeInfo::InfoView soon = View(info.Object(), "ComingSoonView", Type::ComingSoon);
    B::FittedLabel(soon.rect->Object(), "Text", COMING_SOON_TEXT, INFO_SIZE, 72.0f);
    // Left without children on purpose of its kind: entering a blocked page hides the other views
    // and shows an empty area.
    CustomizeInfo::InfoView blocked = View(info.Object(), "BlockedView", Type::Blocked);
    // Unlike the page kinds, so that it and the coin view take each other's place.
    CustomizeInfo::InfoView all = View(info.Object(), "AllUnlockedView", static_cast<Type>(-1));
    B::FittedLabel(all.rect->Object(), "Text", ALL_UNLOCKED_TEXT, INFO_SIZE, 84.0f);
    // The views are copied, but they hold only pointers and a kind, so the copies refer to the
    // same objects. This must come before the first EnterView, which keeps a pointer into the
    // vector.
    infoArea.views = {coins, soon, blocked};
    infoArea.allUnlocked = all;
    customize.customizeInfo = &infoArea;

    const float markersBottom = B::BottomReserve() + INFO_SIZE.y + B::GAP;
    engine::UIRect& markers = engine::UIRect::Create(safe, "PageNumbers");
    markers.sizeDelta = {INFO_SIZE.x, MARKERS_HEIGHT};
    B::Pin(markers, {0.5f, 0.0f}, {0.0f, markersBottom});
    auto& row = markers.Object().AddComponent<engine::LayoutGroup>();
    row.kind = engine::LayoutGroup::Kind::Horizontal;
    row.spacing = 28.0f;
    row.childAlignment = engine::Alignment::Center;
    auto& numbers = markers.Object().AddComponent<CustomizePageNumbers>();
    numbers.prefabNumber = MarkerTemplate();
    customize.customizePageNumbers = &numbers;

    // The pages start 200 + 50 = 250 units and two gaps above the banner's reserve. A change to
    // INFO_SIZE or MARKERS_HEIGHT moves them and the preview along.
    const float pagesBottom = markersBottom + MARKERS_HEIGHT + B::GAP;
    engine::UIRect& pages = engine::UIRect::Create(safe, "Pages");
    pages.sizeDelta = PAGE_SIZE;
    B::Pin(pages, {0.5f, 0.0f}, {0.0f, pagesBottom});
    auto& scroll = pages.Object().AddComponent<UIPagedScroll>();
    engine::UIRect& viewPort = engine::UIRect::Create(pages.Object(), "ViewPort");
    viewPort.FillParent();
    // An invisible image that gives the mask its shape, so that neighbouring pages are cut off at
    // the view port's edges.
    auto& viewImage = viewPort.Object().AddComponent<engine::Image>();
    viewImage.color = glm::vec4(0.0f);
    viewPort.Object().AddComponent<engine::Mask>().showMaskGraphic = false;
    engine::UIRect& content = engine::UIRect::Create(viewPort.Object(), "Content");
    // Anchor and pivot both sit at the left middle, so the row grows to the right as pages are
    // added and the first page keeps its place.
    content.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    content.pivot = {0.0f, 0.5f};
    auto& pageRow = content.Object().AddComponent<engine::LayoutGroup>();
    pageRow.kind = engine::LayoutGroup::Kind::Horizontal;
    // A page and its spacing make 984 + 96 = 1080 units, so page i begins at 1080 * i within the
    // content.
    pageRow.spacing = PAGE_SPACING;
    // The content takes its size from the pages, whose number is not known here.
    pageRow.fitWidth = true;
    pageRow.fitHeight = true;
    scroll.ViewPort = &viewPort;
    scroll.Content = &content;
    customize.scroll = &scroll;
    customize.pageTarget = &content.Object();
    customize.prefabCustomizePage = PageTemplate();
    customize.prefabCustomizeCell = CellTemplate();

    // The preview in the room between the top bar and the pages, as large as that room allows.
    engine::UIRect& room = engine::UIRect::Create(safe, "PreviewRoom");
    // The bottom inset is the pages' top edge plus a gap: 250 + 858 = 1108 units and three gaps
    // above the banner's reserve. The top inset leaves out the title bar with a gap on either
    // side.
    room.FillParent({B::MARGIN, pagesBottom + PAGE_SIZE.y + B::GAP},
                    {B::MARGIN, TOP_BAR_HEIGHT + 2 * B::GAP});
    engine::Image& frame = B::Box(room.Object(), "Preview", glm::vec2(0.0f), PREVIEW_COLOR, 56.0f);
    B::RectOf(frame).FillParent();
    // The picture stays square: the room is wide, and the skin's name stands beside it.
    engine::UIRect& holder = engine::UIRect::Create(frame.Object(), "BoatHolder");
    holder.sizeDelta = glm::vec2(PREVIEW_BOAT_SIZE);
    // The picture is centred at 30% of the frame's width and the name at 70%. Their half widths,
    // 140 and 240, add up to 380, so they stay apart while the frame is wider than 380 / 0.4 = 950
    // units.
    B::Pin(holder, {0.3f, 0.5f}, {0.0f, 0.0f}, glm::vec2(0.5f));
    // The listener scales its own object, so it sits on the holder: the picture shrinks and grows
    // about its centre while the frame and the name stay still.
    auto& listener = holder.Object().AddComponent<CustomizeBoatSwitchListener>();
    listener.customize = &customize;
    customize.switchAnim = &listener;
    engine::UIRect& boat = engine::UIRect::Create(holder.Object(), "Boat");
    boat.FillParent();
    auto& boatImage = boat.Object().AddComponent<engine::Image>();
    boatImage.raycastTarget = false;
    customize.boatPreview = &boatImage;
    engine::Text& name = B::FittedLabel(frame.Object(), "BoatName", "", {PREVIEW_NAME_WIDTH, 110.0f}, 72.0f);
    B::Pin(B::RectOf(name), {0.7f, 0.5f}, {0.0f, 0.0f}, glm::vec2(0.5f));
    customize.boatName = &name;

    // Over everything: it takes every touch while a roulette runs.
    engine::Image& blocker = B::Backdrop(customize.Object(), "InputBlocker", glm::vec4(0.0f));
    // Hidden to begin with, since an active blocker would swallow every touch on the screen
    // although nothing of it can be seen.
    blocker.Object().SetActive(false);
    customize.inputBlocker = &blocker.Object();
    return customize;
}

} // namespace game
