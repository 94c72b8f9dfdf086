#include "game/ui/screens/GameOverLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/ui/UIBuilder.h"
#include "game/ui/UIClip.h"
#include "game/ui/UIDirector.h"
#include "game/ui/UIImageTimer.h"
#include "game/ui/screens/AdFetchSpinner.h"
#include "game/ui/screens/ContinueTimerEventListener.h"
#include "game/ui/screens/GameOver.h"

#include <memory>
#include <string>
#include <utility>

namespace game {

namespace {

using B = UIBuilder;

// Sizes and places, canvas units of the 1080x1920 reference, from the centre of the safe area.
constexpr glm::vec4 BACKDROP_COLOR{0.04f, 0.06f, 0.13f, 0.62f};
constexpr glm::vec4 BADGE_INNER_COLOR{0.10f, 0.14f, 0.24f, 1.0f};
constexpr glm::vec4 BADGE_TRACK_COLOR{0.18f, 0.24f, 0.36f, 1.0f};
constexpr glm::vec2 TITLE_SIZE{960.0f, 200.0f};
constexpr float TITLE_Y = 520.0f;
constexpr float BADGE_SIZE = 380.0f;
constexpr float BADGE_RING = 30.0f;
constexpr float BADGE_Y = 180.0f;
constexpr glm::vec2 MAIN_BUTTON_SIZE{720.0f, 220.0f};
constexpr float MAIN_BUTTON_FONT = 88.0f;
constexpr float MAIN_BUTTON_Y = -220.0f;
constexpr glm::vec2 AD_TAG_SIZE{128.0f, 96.0f};
constexpr glm::vec2 NO_THANKS_SIZE{500.0f, 150.0f};
// Kept clear of the banner strip: the no-thanks button's lower edge stays above UIBuilder::BottomReserve().
constexpr float NO_THANKS_Y = -640.0f;
constexpr glm::vec2 TOP_BLOCK_SIZE{920.0f, 300.0f};
// Below the progress header when shown; far enough above the safe area to be off screen when hidden.
constexpr float TOP_BLOCK_SHOWN_Y = -250.0f;
constexpr float TOP_BLOCK_HIDDEN_Y = 560.0f;

// A full-size group of one state, with its fader; hidden until the panel picks a state.
engine::GroupFader& StateGroup(engine::SceneObject& parent, std::string name) {
    engine::GroupFader& fader = B::FadeGroup(parent, std::move(name));
    fader.alpha = 0.0f;
    fader.interactable = false;
    fader.blocksInput = false;
    fader.Object().SetActive(false);
    return fader;
}

// One of the states' main buttons, in a holder that the panel pops in.
engine::UIRect& MainButton(engine::SceneObject& parent, std::string name, std::string label, float y) {
    std::string holderName = name + "Holder";
    engine::UIRect& holder = B::ButtonInHolder(parent, std::move(holderName), std::move(name),
                                               std::move(label), MAIN_BUTTON_SIZE, MAIN_BUTTON_FONT)
                                 .holder;
    B::Pin(holder, {0.5f, 0.5f}, {0.0f, y});
    return holder;
}

std::shared_ptr<const engine::AnimatorController> RingPulse() {
    using Key = engine::FloatCurve::Key;
    auto clip = UIClip::Loop("Continue_Pulse", 1.2f,
                             {UIClip::Scale("Ring", {Key{0.0f, 1.0f}, Key{0.6f, 1.07f}, Key{1.2f, 1.0f}})});
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "ContinueBadge";
    controller->defaultState = controller->AddState(clip->name, clip);
    return controller;
}

// The "+1" ring between the title and the continue button. Its accent sweep drains clockwise over a dim
// track while the offer stands alone (GameOver starts the countdown; the no-thanks button comes when it runs
// out).
engine::UIRect& ContinueBadge(engine::SceneObject& parent) {
    engine::UIRect& badge = engine::UIRect::Create(parent, "ContinueAnim");
    badge.sizeDelta = glm::vec2(BADGE_SIZE);
    B::Pin(badge, {0.5f, 0.5f}, {0.0f, BADGE_Y});
    engine::Image& ring =
        B::Box(badge.Object(), "Ring", glm::vec2(BADGE_SIZE), BADGE_TRACK_COLOR, BADGE_SIZE / 2);
    engine::Image& sweep =
        B::Box(ring.Object(), "Countdown", glm::vec2(BADGE_SIZE), B::ACCENT_COLOR, BADGE_SIZE / 2);
    sweep.fillMethod = engine::Image::FillMethod::Radial;
    sweep.SetFillAmount(1.0f);
    sweep.Object().AddComponent<UIImageTimer>().img = &sweep;
    const float inner = BADGE_SIZE - 2 * BADGE_RING;
    engine::Image& disc = B::Box(ring.Object(), "Inner", glm::vec2(inner), BADGE_INNER_COLOR, inner / 2);
    engine::Text& plusOne = B::FittedLabel(disc.Object(), "Label", "+1", glm::vec2(inner * 0.8f), 190.0f);
    plusOne.color = B::COIN_COLOR;
    auto& animator = badge.Object().AddComponent<engine::Animator>(RingPulse());
    animator.unscaledTime = true;
    badge.Object().AddComponent<ContinueTimerEventListener>();
    return badge;
}

// The advertisement tag on the left of the continue button, with the spinner over it while no advertisement
// is known to be ready.
void AdTag(engine::SceneObject& button) {
    engine::Image& tag = B::Box(button, "AdTag", AD_TAG_SIZE, B::TEXT_COLOR, 24.0f);
    B::Pin(B::RectOf(tag), {0.0f, 0.5f}, {B::GAP + 8.0f, 0.0f});
    engine::Text& text =
        B::FittedLabel(tag.Object(), "Label", GameOverLayout::AD_TAG, AD_TAG_SIZE * 0.8f, 64.0f);
    // Dark on the white tag; the outline in the tag's own colour keeps it crisp.
    text.color = B::OUTLINE_COLOR;
    text.outlineColor = B::TEXT_COLOR;

    engine::Image& cover = B::Box(tag.Object(), "AdFetchSpinner", AD_TAG_SIZE, BADGE_INNER_COLOR, 24.0f);
    engine::Text& count = B::FittedLabel(cover.Object(), "Timer", "", AD_TAG_SIZE * 0.8f, 64.0f);
    auto& spinner = cover.Object().AddComponent<AdFetchSpinner>();
    spinner.timerText = &count;

    // The button's own label moves right of the tag.
    if (engine::SceneObject* label = button.Find("Label"))
        label->GetComponent<engine::UIRect>()->FillParent({B::GAP + AD_TAG_SIZE.x + 24.0f, 12.0f},
                                                          {24.0f, 12.0f});
}

void BuildContinueState(GameOver& panel, engine::SceneObject& safe) {
    engine::GroupFader& state = StateGroup(safe, "StateContinue");
    panel.stateContinue = &state;
    engine::SceneObject& group = state.Object();

    engine::Text& title = B::FittedLabel(group, "ContinueLabel", GameOverLayout::CONTINUE_TITLE, TITLE_SIZE,
                                         B::TITLE_FONT_SIZE);
    B::Pin(B::RectOf(title), {0.5f, 0.5f}, {0.0f, TITLE_Y});
    panel.continueLabel = &B::RectOf(title);

    panel.continueAnim = &ContinueBadge(group);

    engine::UIRect& holder =
        MainButton(group, "ContinueButton", GameOverLayout::CONTINUE_TEXT, MAIN_BUTTON_Y);
    AdTag(*holder.Object().Find("ContinueButton"));
    panel.continueButton = &holder;

    engine::Button& noThanks = B::PressableButton(group, "NoThanksButton", GameOverLayout::NO_THANKS_TEXT,
                                                  NO_THANKS_SIZE, B::SECONDARY_BUTTON_COLOR);
    B::Pin(B::RectOf(noThanks), {0.5f, 0.5f}, {0.0f, NO_THANKS_Y});
    panel.noThanksButton = &noThanks.Object().AddComponent<engine::GroupFader>();
}

void BuildOverState(GameOver& panel, engine::SceneObject& safe) {
    engine::GroupFader& state = StateGroup(safe, "StateOver");
    panel.stateOver = &state;
    engine::SceneObject& group = state.Object();

    engine::Image& block = B::Box(group, "TopBlock", TOP_BLOCK_SIZE, B::PANEL_COLOR, 72.0f);
    B::Pin(B::RectOf(block), {0.5f, 1.0f}, {0.0f, TOP_BLOCK_SHOWN_Y});
    engine::Image& stripe =
        B::Box(block.Object(), "Stripe", {TOP_BLOCK_SIZE.x - 2 * B::MARGIN, 16.0f}, B::BUTTON_COLOR, 8.0f);
    B::Pin(B::RectOf(stripe), {0.5f, 0.0f}, {0.0f, B::MARGIN});
    engine::Text& title =
        B::FittedLabel(block.Object(), "Title", GameOverLayout::OVER_TITLE,
                       {TOP_BLOCK_SIZE.x - 2 * B::MARGIN, TOP_BLOCK_SIZE.y - 3 * B::MARGIN}, 130.0f);
    B::Pin(B::RectOf(title), {0.5f, 1.0f}, {0.0f, -B::MARGIN});
    panel.topBlock = &B::RectOf(block);
    panel.topBlockShownY = TOP_BLOCK_SHOWN_Y;
    panel.topBlockHiddenY = TOP_BLOCK_HIDDEN_Y;

    panel.restartButton = &MainButton(group, "RestartButton", GameOverLayout::RESTART_TEXT, MAIN_BUTTON_Y);
}

} // namespace

GameOver& GameOverLayout::Build(UIDirector& director, engine::SceneObject& canvas) {
    GameOver& panel = B::Panel<GameOver>(director, canvas, "GameOver");
    // Over the whole screen, notch and banner included, so the wreck reads as paused; it takes the touches
    // beside the buttons.
    B::Backdrop(panel.Object(), "Backdrop", BACKDROP_COLOR);

    engine::UIRect& safe = B::SafeFrame(panel.Object());
    // The states keep clear of the banner strip along the bottom of the safe area.
    engine::UIRect& content = engine::UIRect::Create(safe.Object(), "Content");
    content.FillParent({0.0f, B::BottomReserve()}, {0.0f, 0.0f});
    BuildContinueState(panel, content.Object());
    BuildOverState(panel, content.Object());
    // Panels other than the start-up one begin hidden.
    panel.Object().SetActive(false);
    return panel;
}

} // namespace game
