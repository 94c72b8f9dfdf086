/*
 * Builds the consent dialog's object tree once and hands its parts to the ObrikConsentDialog that
 * runs it. The tree nests canvas, backdrop, safe frame and card, with the texts hung from the
 * card's top and the buttons stacked from its bottom. The component's pointers are filled in last,
 * before the backdrop is shown or hidden.
 */
#include "game/ui/ConsentDialogLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/services/ObrikConsentDialog.h"
#include "game/ui/UIBuilder.h"

namespace game {

namespace {

using B = UIBuilder;

// Sizes, canvas units of the 1080x1920 reference.
constexpr glm::vec2 CARD_SIZE{920.0f, 1150.0f};
constexpr float CARD_RADIUS = 72.0f;
// The heights below add up to 140 + 480 + 180 + 150 = 950 of the card's 1150, which leaves 200 for
// margins and gaps.
constexpr glm::vec2 TITLE_SIZE{820.0f, 140.0f};
constexpr float TITLE_FONT_SIZE = 96.0f;
constexpr glm::vec2 TEXT_SIZE{820.0f, 480.0f};
constexpr float TEXT_FONT_SIZE = 52.0f;
constexpr glm::vec2 ACCEPT_SIZE{720.0f, 180.0f};
constexpr glm::vec2 DECLINE_SIZE{720.0f, 150.0f};
const glm::vec4 DIM_COLOR{0.04f, 0.07f, 0.14f, 0.72f};
const glm::vec4 CARD_COLOR{0.10f, 0.14f, 0.24f, 0.97f};

} // namespace

ObrikConsentDialog& ConsentDialogLayout::Build(engine::Scene& scene, bool openAtStart) {
    engine::Canvas& canvas = B::Canvas(scene, "ConsentCanvas", SORT_ORDER);
    // Sits on the canvas object, not on the backdrop, so hiding the backdrop does not deactivate
    // the component with it.
    auto& consent = canvas.Object().AddComponent<ObrikConsentDialog>();
    engine::Image& backdrop = B::Backdrop(canvas.Object(), "ConsentDialog", DIM_COLOR);
    engine::SceneObject& safe = B::SafeFrame(backdrop.Object()).Object();

    engine::Image& card = B::Box(safe, "Card", CARD_SIZE, CARD_COLOR, CARD_RADIUS);
    // Centred pivot, so the pop-in grows from the middle.
    B::Pin(B::RectOf(card), {0.5f, 0.5f}, glm::vec2(0.0f), glm::vec2(0.5f));

    engine::Text& title = B::FittedLabel(card.Object(), "Title", TITLE, TITLE_SIZE, TITLE_FONT_SIZE);
    B::Pin(B::RectOf(title), {0.5f, 1.0f}, {0.0f, -B::MARGIN});
    engine::Text& text = B::Label(card.Object(), "Text", TEXT, TEXT_SIZE, TEXT_FONT_SIZE);
    text.wrap = true;
    text.lineSpacing = 1.15f;
    // Offset by the title's 140 units plus margin and gap, so a taller title pushes the text down.
    B::Pin(B::RectOf(text), {0.5f, 1.0f}, {0.0f, -(B::MARGIN + TITLE_SIZE.y + B::GAP)});

    engine::Button& decline = B::PressableButton(card.Object(), "DeclineButton", DECLINE_TEXT, DECLINE_SIZE,
                                                 B::SECONDARY_BUTTON_COLOR);
    B::Pin(B::RectOf(decline), {0.5f, 0.0f}, {0.0f, B::MARGIN});
    engine::Button& accept = B::PressableButton(card.Object(), "AcceptButton", ACCEPT_TEXT, ACCEPT_SIZE);
    // Accept goes above decline, raised by decline's 150 units and a gap.
    B::Pin(B::RectOf(accept), {0.5f, 0.0f}, {0.0f, B::MARGIN + DECLINE_SIZE.y + B::GAP});

    consent.dialog = &backdrop.Object();
    consent.card = &B::RectOf(card);
    consent.acceptButton = &accept;
    consent.declineButton = &decline;
    consent.openAtStart = openAtStart;
    backdrop.Object().SetActive(openAtStart);
    return consent;
}

} // namespace game
