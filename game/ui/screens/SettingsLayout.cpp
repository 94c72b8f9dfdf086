/*
 * Builds three modal screens under the UI canvas. Each builder creates its panel through
 * UIBuilder, sums the card's height from its parts, then walks a `top` cursor down the card,
 * placing parts with Below or Pin and stepping past them. The height sum and the cursor steps
 * describe the same stack, so a part that is added or resized has to change both. The builders
 * also store pointers to the parts in the panel's fields for the screen to work with.
 */
#include "game/ui/screens/SettingsLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/ui/ClaimButtonAnimationHelper.h"
#include "game/ui/UIBuilder.h"
#include "game/ui/UIDirector.h"
#include "game/ui/screens/AndroidRate.h"
#include "game/ui/screens/ExitPopup.h"
#include "game/ui/screens/Settings.h"

#include <fmt/format.h>
#include <string>
#include <utility>

namespace game {

namespace {

using B = UIBuilder;

// Sizes, canvas units of the 1080x1920 reference.
constexpr float CARD_RADIUS = 72.0f;
// Leaves (1080 - 900) / 2 = 90 units beside the card at the reference width; CONTENT_WIDTH keeps
// 60 more inside each edge.
constexpr float CARD_WIDTH = 900.0f;
constexpr float CONTENT_WIDTH = 780.0f;
constexpr float TITLE_HEIGHT = 150.0f;
constexpr float TITLE_FONT_SIZE = 110.0f;
constexpr float ROW_HEIGHT = 170.0f;
constexpr float ROW_FONT_SIZE = 72.0f;
// Tied to KNOB_SIZE and Settings::moveRange: at the default travel of 60 the knob's outer edge
// lies 60 + 48 = 108 from the middle, 12 short of the end at 120, matching the (120 - 96) / 2 = 12
// above and below it. Resize one and the others have to follow.
constexpr glm::vec2 BOBBLE_SIZE{240.0f, 120.0f};
constexpr float KNOB_SIZE = 96.0f;
constexpr float WIDE_BUTTON_HEIGHT = 150.0f;
constexpr glm::vec2 BACK_SIZE{560.0f, 170.0f};
constexpr float BIG_FONT_SIZE = 84.0f;
constexpr float STAR_SIZE = 150.0f;
constexpr float STAR_GAP = 16.0f;
constexpr float STAR_RAY_WIDTH = 42.0f;
constexpr float STAR_RAY_LENGTH = 74.0f;
constexpr float STAR_MIDDLE_SIZE = 64.0f;
constexpr glm::vec2 RATE_SIZE{600.0f, 180.0f};
constexpr float CLOSE_SIZE = 144.0f;
constexpr float CLOSE_OVERHANG = 16.0f; // from the card's corner to the close button's middle, outwards
constexpr glm::vec2 ANSWER_SIZE{340.0f, 170.0f};
constexpr float TEXT_FONT_SIZE = 56.0f;

const glm::vec4 DIM_COLOR{0.04f, 0.07f, 0.14f, 0.62f};
const glm::vec4 CARD_COLOR{0.10f, 0.14f, 0.24f, 0.96f};
const glm::vec4 KNOB_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 STAR_EMPTY_COLOR{0.32f, 0.37f, 0.48f, 1.0f};
const glm::vec4 DISABLED_COLOR{0.36f, 0.40f, 0.48f, 1.0f};
const glm::vec4 SPARKLE_COLOR{1.0f, 0.92f, 0.55f, 0.95f};

// The card of a modal screen: a dimmed backdrop over the whole screen that takes every touch, and the card
// in the middle of the room above the banner strip, its pivot in its middle so it pops about it.
engine::UIRect& ModalCard(engine::SceneObject& view, float height) {
    // The card hangs from a safe frame inside the backdrop, so the dimming still covers the screen
    // beyond the safe area.
    engine::Image& backdrop = B::Backdrop(view, "Backdrop", DIM_COLOR);
    engine::SceneObject& safe = B::SafeFrame(backdrop.Object()).Object();
    engine::Image& card = B::Box(safe, "Card", {CARD_WIDTH, height}, CARD_COLOR, CARD_RADIUS);
    engine::UIRect& rect = B::RectOf(card);
    // Lifting the middle by half the reserve centres the card in what is left above the strip: a
    // reserve of 200 units raises it 100.
    B::Pin(rect, {0.5f, 0.5f}, {0.0f, B::BottomReserve() / 2}, glm::vec2(0.5f));
    return rect;
}

// Places `rect` with its middle `top` units below the card's top edge, centred across.
void Below(engine::UIRect& rect, float top) {
    // Anchored to the parent's top edge with y pointing up, so distances downwards are negative: a
    // part 150 high at `top` 40 gets its middle at -(40 + 75) = -115. The rect needs its sizeDelta
    // set before this call.
    B::Pin(rect, {0.5f, 1.0f}, {0.0f, -(top + rect.sizeDelta.y / 2)}, glm::vec2(0.5f));
}

// A switch: the whole row is the button (its label included, a large target), with the background
// ("Bobble") at its right end and the knob ("Image") inside it.
engine::SceneObject& Switch(engine::SceneObject& parent, std::string name, std::string label) {
    engine::UIRect& row = engine::UIRect::Create(parent, std::move(name));
    row.sizeDelta = {CONTENT_WIDTH, ROW_HEIGHT};
    // Fully transparent, this image gives the row its touchable area, the gap between label and
    // bobble included.
    auto& hit = row.Object().AddComponent<engine::Image>();
    hit.color = glm::vec4(0.0f);
    row.Object().AddComponent<engine::Button>();

    engine::Text& text = B::FittedLabel(row.Object(), "Label", std::move(label),
                                        {CONTENT_WIDTH - BOBBLE_SIZE.x - B::GAP, ROW_HEIGHT}, ROW_FONT_SIZE);
    text.alignment = engine::Alignment::Left;
    B::Pin(B::RectOf(text), {0.0f, 0.5f}, {0.0f, 0.0f});

    // The names come from Settings because the panel looks for its switch parts under them. The
    // background gets no colour here: the panel sets it, together with the knob's side, from the
    // stored state.
    engine::Image& bobble = B::Box(row.Object(), Settings::BOBBLE, BOBBLE_SIZE, {}, BOBBLE_SIZE.y / 2);
    B::Pin(B::RectOf(bobble), {1.0f, 0.5f}, {0.0f, 0.0f});
    engine::Image& knob =
        B::Box(bobble.Object(), Settings::KNOB, glm::vec2(KNOB_SIZE), KNOB_COLOR, KNOB_SIZE / 2);
    B::Pin(B::RectOf(knob), {0.5f, 0.5f}, {0.0f, 0.0f}, glm::vec2(0.5f));
    return row.Object();
}

// A five-pointed star in `color`: five rounded rays from a round middle, the first pointing up.
engine::SceneObject& StarShape(engine::SceneObject& parent, std::string name, glm::vec4 color) {
    engine::UIRect& shape = engine::UIRect::Create(parent, std::move(name));
    shape.FillParent();
    for (int ray = 0; ray < 5; ++ray) {
        engine::Image& point = B::Box(shape.Object(), fmt::format("Ray{}", ray),
                                      {STAR_RAY_WIDTH, STAR_RAY_LENGTH}, color, STAR_RAY_WIDTH / 2);
        engine::UIRect& rect = B::RectOf(point);
        // Each ray turns about its inner end, which sits in the star's middle.
        B::Pin(rect, {0.5f, 0.5f}, {0.0f, -STAR_RAY_WIDTH / 2}, {0.5f, 0.0f});
        rect.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 72.0f * static_cast<float>(ray)});
    }
    engine::Image& middle =
        B::Box(shape.Object(), "Middle", glm::vec2(STAR_MIDDLE_SIZE), color, STAR_MIDDLE_SIZE / 2);
    B::Pin(B::RectOf(middle), {0.5f, 0.5f}, {0.0f, 0.0f}, glm::vec2(0.5f));
    return shape.Object();
}

} // namespace

Settings& SettingsLayout::BuildSettings(UIDirector& director, engine::SceneObject& canvas) {
    Settings& settings = B::Panel<Settings>(director, canvas, "Settings");
    // Same order as the cursor's steps: title, two switch rows, withdraw button, back button. The
    // doubled GAP sets the back button apart from the rest.
    const float height = B::MARGIN + TITLE_HEIGHT + B::GAP + 2 * (ROW_HEIGHT + B::GAP) + WIDE_BUTTON_HEIGHT +
                         2 * B::GAP + BACK_SIZE.y + B::MARGIN;
    engine::UIRect& card = ModalCard(settings.Object(), height);

    float top = B::MARGIN;
    engine::Text& title = B::FittedLabel(card.Object(), "Title", SETTINGS_TITLE,
                                         {CONTENT_WIDTH, TITLE_HEIGHT}, TITLE_FONT_SIZE);
    Below(B::RectOf(title), top);
    top += TITLE_HEIGHT + B::GAP;

    engine::SceneObject& sound = Switch(card.Object(), "SoundButton", SOUND_TEXT);
    Below(*sound.GetComponent<engine::UIRect>(), top);
    top += ROW_HEIGHT + B::GAP;
    engine::SceneObject& haptic = Switch(card.Object(), "HapticButton", HAPTICS_TEXT);
    Below(*haptic.GetComponent<engine::UIRect>(), top);
    top += ROW_HEIGHT + B::GAP;

    // The holder, not the button inside it, is what gets placed, kept in the panel's field and
    // popped in.
    const B::HeldButton withdraw = B::ButtonInHolder(
        card.Object(), "WithdrawConsent", "WithdrawConsentButton", WITHDRAW_TEXT,
        {CONTENT_WIDTH, WIDE_BUTTON_HEIGHT}, B::BUTTON_FONT_SIZE, B::SECONDARY_BUTTON_COLOR);
    Below(withdraw.holder, top);
    top += WIDE_BUTTON_HEIGHT + 2 * B::GAP;
    const B::HeldButton back =
        B::ButtonInHolder(card.Object(), "Back", "BackButton", BACK_TEXT, BACK_SIZE, BIG_FONT_SIZE);
    Below(back.holder, top);

    settings.backgroundON = B::ACCENT_COLOR;
    settings.buttonSound = &sound;
    settings.buttonHaptic = &haptic;
    settings.buttonWithdrawConsent = &withdraw.holder.Object();
    settings.buttonBack = &back.holder.Object();
    // List order is pop order, so it follows the card from top to bottom. The card itself is not
    // in the list: its contents pop, not the card.
    settings.animateOpen = {&title.Object(), &sound, &haptic, &withdraw.holder.Object(),
                            &back.holder.Object()};
    return settings;
}

AndroidRate& SettingsLayout::BuildRate(UIDirector& director, engine::SceneObject& canvas) {
    AndroidRate& rate = B::Panel<AndroidRate>(director, canvas, "AndroidRate");
    const float textHeight = 90.0f;
    const float height =
        B::MARGIN + TITLE_HEIGHT + textHeight + B::GAP + STAR_SIZE + 2 * B::GAP + RATE_SIZE.y + B::MARGIN;
    engine::UIRect& card = ModalCard(rate.Object(), height);
    rate.popup = &card;

    // Behind the card's content: sparkles about its edges that breathe once it has popped in.
    engine::UIRect& sparkles = engine::UIRect::Create(card.Object(), "Sparkles");
    sparkles.FillParent();
    // Each spot is x and y from the card's middle, then a diameter. The y values suit a card 800
    // high and are scaled to the real height (at 1000, 300 becomes 375); x needs no scaling, as
    // the width is fixed at 900.
    const glm::vec3 spots[] = {{-420.0f, 300.0f, 44.0f}, {410.0f, 250.0f, 36.0f},  {-440.0f, -220.0f, 30.0f},
                               {430.0f, -300.0f, 46.0f}, {-120.0f, 380.0f, 26.0f}, {150.0f, -390.0f, 30.0f}};
    int index = 0;
    for (const glm::vec3& spot : spots) {
        engine::Image& sparkle = B::Box(sparkles.Object(), fmt::format("Sparkle{}", index++),
                                        glm::vec2(spot.z), SPARKLE_COLOR, spot.z / 2);
        B::Pin(B::RectOf(sparkle), {0.5f, 0.5f}, {spot.x, spot.y * height / 800.0f}, glm::vec2(0.5f));
        sparkle.Object().AddComponent<ClaimButtonAnimationHelper>();
    }
    rate.particles = &sparkles.Object();

    float top = B::MARGIN;
    // Narrowed to make room for the close button: 780 - 144 = 636 ends the title 318 from the
    // middle, while the button starts at 450 - 16 - 72 = 362.
    engine::Text& title =
        B::FittedLabel(card.Object(), "Title", RATE_TITLE, {CONTENT_WIDTH - CLOSE_SIZE, TITLE_HEIGHT}, 88.0f);
    Below(B::RectOf(title), top);
    top += TITLE_HEIGHT;
    engine::Text& text =
        B::FittedLabel(card.Object(), "Text", RATE_TEXT, {CONTENT_WIDTH, textHeight}, TEXT_FONT_SIZE);
    Below(B::RectOf(text), top);
    top += textHeight + B::GAP;

    // 5 * 150 + 4 * 16 = 814, wider than CONTENT_WIDTH but still 43 short of the card's edge on
    // either side. The first middle falls at -407 + 75 = -332 and the rest follow every 166: -166,
    // 0, 166, 332.
    const float rowWidth = 5 * STAR_SIZE + 4 * STAR_GAP;
    for (int i = 0; i < 5; ++i) {
        engine::UIRect& star = engine::UIRect::Create(card.Object(), fmt::format("Star{}", i + 1));
        star.sizeDelta = glm::vec2(STAR_SIZE);
        B::Pin(star, {0.5f, 1.0f},
               {-rowWidth / 2 + STAR_SIZE / 2 + static_cast<float>(i) * (STAR_SIZE + STAR_GAP),
                -(top + STAR_SIZE / 2)},
               glm::vec2(0.5f));
        auto& hit = star.Object().AddComponent<engine::Image>();
        hit.color = glm::vec4(0.0f);
        star.Object().AddComponent<engine::Button>();
        AndroidRate::Star entry;
        entry.owner = &star;
        // Both looks fill the same square, the filled one added second so that it lies over the
        // empty one. Entries are pushed from left to right, so list order is rating order.
        entry.empty = &StarShape(star.Object(), "Empty", STAR_EMPTY_COLOR);
        entry.filled = &StarShape(star.Object(), "Filled", B::COIN_COLOR);
        rate.stars.push_back(entry);
    }
    top += STAR_SIZE + 2 * B::GAP;

    // The inactive look: a grey face with the same label, which takes no touch.
    engine::Image& disabled =
        B::Box(card.Object(), "RateButtonDisabled", RATE_SIZE, DISABLED_COLOR, B::BUTTON_CORNER_RADIUS);
    Below(B::RectOf(disabled), top);
    engine::Text& disabledLabel = B::FittedLabel(disabled.Object(), "Label", RATE_BUTTON_TEXT,
                                                 RATE_SIZE - glm::vec2(48.0f, 24.0f), BIG_FONT_SIZE);
    disabledLabel.color = {0.80f, 0.82f, 0.86f, 1.0f};
    // Shares `top` and size with the grey face, so changing from one look to the other does not
    // shift the button.
    const B::HeldButton enabled = B::ButtonInHolder(card.Object(), "RateButtonEnabled", "RateButton",
                                                    RATE_BUTTON_TEXT, RATE_SIZE, BIG_FONT_SIZE);
    Below(enabled.holder, top);
    rate.rateButtonDisabled = &disabled.Object();
    rate.rateButtonEnabled = &enabled.holder.Object();

    // The close button straddles the card's top right corner, clear of the title and inside the safe area
    // (the card leaves 90 units free on either side of it).
    const B::HeldButton close =
        B::ButtonInHolder(card.Object(), "Close", "CloseButton", "X", glm::vec2(CLOSE_SIZE), BIG_FONT_SIZE,
                          B::SECONDARY_BUTTON_COLOR);
    // The middle lands 16 left of the corner and 16 above it, so with a half size of 72 the button
    // reaches 56 units past the card's side, within the 90 free there.
    B::Pin(close.holder, {1.0f, 1.0f}, {-CLOSE_OVERHANG, CLOSE_OVERHANG}, glm::vec2(0.5f));
    rate.exitButton = &close.holder;
    return rate;
}

ExitPopup& SettingsLayout::BuildExitPopup(UIDirector& director, engine::SceneObject& canvas) {
    ExitPopup& exit = B::Popup<ExitPopup>(director, canvas, "ExitPopup");
    const float textHeight = 90.0f;
    const float height = B::MARGIN + TITLE_HEIGHT + textHeight + 2 * B::GAP + ANSWER_SIZE.y + B::MARGIN;
    engine::UIRect& card = ModalCard(exit.Object(), height);
    exit.popup = &card;

    float top = B::MARGIN;
    engine::Text& title =
        B::FittedLabel(card.Object(), "Title", EXIT_TITLE, {CONTENT_WIDTH, TITLE_HEIGHT}, 100.0f);
    Below(B::RectOf(title), top);
    top += TITLE_HEIGHT;
    engine::Text& text =
        B::FittedLabel(card.Object(), "Text", EXIT_TEXT, {CONTENT_WIDTH, textHeight}, TEXT_FONT_SIZE);
    Below(B::RectOf(text), top);
    top += textHeight + 2 * B::GAP;

    // No, the answer that keeps playing, is the bright one.
    const float x = (ANSWER_SIZE.x + B::GAP) / 2;
    // Below centres across, so a side-by-side pair is pinned by hand: each middle lies half a
    // button plus half a gap from the centre, leaving exactly GAP between them. With a GAP of 40,
    // x is 190 and this button spans -360 to -20.
    engine::Button& no = B::PressableButton(card.Object(), "NoButton", NO_TEXT, ANSWER_SIZE);
    B::Pin(B::RectOf(no), {0.5f, 1.0f}, {-x, -(top + ANSWER_SIZE.y / 2)}, glm::vec2(0.5f));
    engine::Button& yes =
        B::PressableButton(card.Object(), "YesButton", YES_TEXT, ANSWER_SIZE, B::SECONDARY_BUTTON_COLOR);
    B::Pin(B::RectOf(yes), {0.5f, 1.0f}, {x, -(top + ANSWER_SIZE.y / 2)}, glm::vec2(0.5f));
    exit.yesButton = &yes;
    exit.noButton = &no;
    return exit;
}

} // namespace game
