#include "game/ui/screens/GameOverLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/ui/UIBuilder.h"
#include "game/ui/UIButtonScaleAnim.h"
#include "game/ui/UIDirector.h"
#include "game/ui/screens/AdFetchSpinner.h"
#include "game/ui/screens/ContinueTimerEventListener.h"
#include "game/ui/screens/GameOver.h"
#include "game/ui/screens/GameScreens.h"

#include <memory>
#include <string>
#include <utility>

namespace game {

namespace {

using B = UIBuilder;

// Sizes and places, canvas units of the 1080x1920 reference, from the centre of the safe area.
constexpr glm::vec4 kBackdropColor{0.04f, 0.06f, 0.13f, 0.62f};
constexpr glm::vec4 kBadgeInnerColor{0.10f, 0.14f, 0.24f, 1.0f};
constexpr glm::vec2 kTitleSize{960.0f, 200.0f};
constexpr float kTitleY = 560.0f;
constexpr float kBadgeSize = 380.0f;
constexpr float kBadgeRing = 30.0f;
constexpr float kBadgeY = 180.0f;
constexpr glm::vec2 kMainButtonSize{720.0f, 220.0f};
constexpr float kMainButtonFont = 88.0f;
constexpr float kMainButtonY = -220.0f;
constexpr glm::vec2 kAdTagSize{128.0f, 96.0f};
constexpr glm::vec2 kNoThanksSize{500.0f, 150.0f};
// Kept clear of the banner strip: the no-thanks button's lower edge stays above GameScreens::BottomReserve().
constexpr float kNoThanksY = -640.0f;
constexpr glm::vec2 kTopBlockSize{920.0f, 300.0f};
// Below the progress header when shown; far enough above the safe area to be off screen when hidden.
constexpr float kTopBlockShownY = -250.0f;
constexpr float kTopBlockHiddenY = 560.0f;

engine::UIRect& RectOf(engine::Component& component) {
    return *component.Object().GetComponent<engine::UIRect>();
}

engine::Text& FittedLabel(engine::SceneObject& parent, std::string name, std::string text, glm::vec2 size,
                          float fontSize) {
    engine::Text& label = B::Label(parent, std::move(name), std::move(text), size, fontSize);
    label.autoFit = true;
    label.maxSize = fontSize;
    label.minSize = fontSize * 0.4f;
    label.wrap = false;
    return label;
}

// A full-size group of one state, with its fader; hidden until the panel picks a state.
engine::GroupFader& StateGroup(engine::SceneObject& parent, std::string name) {
    engine::UIRect& rect = engine::UIRect::Create(parent, std::move(name));
    rect.FillParent();
    auto& fader = rect.Object().AddComponent<engine::GroupFader>();
    fader.alpha = 0.0f;
    fader.interactable = false;
    fader.blocksInput = false;
    rect.Object().SetActive(false);
    return fader;
}

// A holder that the panel pops in, with the pressable button inside it: the pop scales the holder and the
// press scales the button, so the two never fight over one scale.
engine::UIRect& MainButton(engine::SceneObject& parent, std::string name, std::string label, float y) {
    engine::UIRect& holder = engine::UIRect::Create(parent, name + "Holder");
    holder.sizeDelta = kMainButtonSize;
    B::Pin(holder, {0.5f, 0.5f}, {0.0f, y});
    engine::Button& button =
        B::RoundedButton(holder.Object(), std::move(name), std::move(label), kMainButtonSize);
    button.Object().AddComponent<UIButtonScaleAnim>();
    if (auto* text = button.Object().GetComponentInChildren<engine::Text>()) text->maxSize = kMainButtonFont;
    return holder;
}

std::shared_ptr<const engine::AnimatorController> RingPulse() {
    engine::ClipCurve ring;
    ring.path = "Ring";
    ring.property = engine::AnimatedProperty::ScaleUniform;
    using Key = engine::FloatCurve::Key;
    ring.curve = engine::FloatCurve({Key{0.0f, 1.0f}, Key{0.6f, 1.07f}, Key{1.2f, 1.0f}});
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "Continue_Pulse";
    clip->length = 1.2f;
    clip->loop = true;
    clip->curves = {ring};
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "ContinueBadge";
    controller->defaultState = controller->AddState(clip->name, clip);
    return controller;
}

// The "+1" ring between the title and the continue button.
engine::UIRect& ContinueBadge(engine::SceneObject& parent) {
    engine::UIRect& badge = engine::UIRect::Create(parent, "ContinueAnim");
    badge.sizeDelta = glm::vec2(kBadgeSize);
    B::Pin(badge, {0.5f, 0.5f}, {0.0f, kBadgeY});
    engine::Image& ring =
        B::Box(badge.Object(), "Ring", glm::vec2(kBadgeSize), B::ACCENT_COLOR, kBadgeSize / 2);
    const float inner = kBadgeSize - 2 * kBadgeRing;
    engine::Image& disc = B::Box(ring.Object(), "Inner", glm::vec2(inner), kBadgeInnerColor, inner / 2);
    engine::Text& plusOne = FittedLabel(disc.Object(), "Label", "+1", glm::vec2(inner * 0.8f), 190.0f);
    plusOne.color = B::COIN_COLOR;
    auto& animator = badge.Object().AddComponent<engine::Animator>(RingPulse());
    animator.unscaledTime = true;
    badge.Object().AddComponent<ContinueTimerEventListener>();
    return badge;
}

// The advertisement tag on the left of the continue button, with the spinner over it while no advertisement
// is known to be ready.
void AdTag(engine::SceneObject& button) {
    engine::Image& tag = B::Box(button, "AdTag", kAdTagSize, B::TEXT_COLOR, 24.0f);
    B::Pin(RectOf(tag), {0.0f, 0.5f}, {B::GAP + 8.0f, 0.0f});
    engine::Text& text = FittedLabel(tag.Object(), "Label", GameOverLayout::AD_TAG, kAdTagSize * 0.8f, 64.0f);
    // Dark on the white tag; the outline in the tag's own colour keeps it crisp.
    text.color = B::OUTLINE_COLOR;
    text.outlineColor = B::TEXT_COLOR;

    engine::Image& cover = B::Box(tag.Object(), "AdFetchSpinner", kAdTagSize, kBadgeInnerColor, 24.0f);
    engine::Text& count = FittedLabel(cover.Object(), "Timer", "", kAdTagSize * 0.8f, 64.0f);
    auto& spinner = cover.Object().AddComponent<AdFetchSpinner>();
    spinner.timerText = &count;

    // The button's own label moves right of the tag.
    if (engine::SceneObject* label = button.Find("Label"))
        label->GetComponent<engine::UIRect>()->FillParent({B::GAP + kAdTagSize.x + 24.0f, 12.0f},
                                                          {24.0f, 12.0f});
}

void BuildContinueState(GameOver& panel, engine::SceneObject& safe) {
    engine::GroupFader& state = StateGroup(safe, "StateContinue");
    panel.stateContinue = &state;
    engine::SceneObject& group = state.Object();

    engine::Text& title =
        FittedLabel(group, "ContinueLabel", GameOverLayout::CONTINUE_TITLE, kTitleSize, B::TITLE_FONT_SIZE);
    B::Pin(RectOf(title), {0.5f, 0.5f}, {0.0f, kTitleY});
    panel.continueLabel = &RectOf(title);

    panel.continueAnim = &ContinueBadge(group);

    engine::UIRect& holder = MainButton(group, "ContinueButton", GameOverLayout::CONTINUE_TEXT, kMainButtonY);
    AdTag(*holder.Object().Find("ContinueButton"));
    panel.continueButton = &holder;

    engine::Button& noThanks =
        B::RoundedButton(group, "NoThanksButton", GameOverLayout::NO_THANKS_TEXT, kNoThanksSize);
    noThanks.Object().GetComponent<engine::Image>()->color = B::SECONDARY_BUTTON_COLOR;
    noThanks.Object().AddComponent<UIButtonScaleAnim>();
    B::Pin(RectOf(noThanks), {0.5f, 0.5f}, {0.0f, kNoThanksY});
    panel.noThanksButton = &noThanks.Object().AddComponent<engine::GroupFader>();
}

void BuildOverState(GameOver& panel, engine::SceneObject& safe) {
    engine::GroupFader& state = StateGroup(safe, "StateOver");
    panel.stateOver = &state;
    engine::SceneObject& group = state.Object();

    engine::Image& block = B::Box(group, "TopBlock", kTopBlockSize, B::PANEL_COLOR, 72.0f);
    B::Pin(RectOf(block), {0.5f, 1.0f}, {0.0f, kTopBlockShownY});
    engine::Image& stripe =
        B::Box(block.Object(), "Stripe", {kTopBlockSize.x - 2 * B::MARGIN, 16.0f}, B::BUTTON_COLOR, 8.0f);
    B::Pin(RectOf(stripe), {0.5f, 0.0f}, {0.0f, B::MARGIN});
    engine::Text& title =
        FittedLabel(block.Object(), "Title", GameOverLayout::OVER_TITLE,
                    {kTopBlockSize.x - 2 * B::MARGIN, kTopBlockSize.y - 3 * B::MARGIN}, 130.0f);
    B::Pin(RectOf(title), {0.5f, 1.0f}, {0.0f, -B::MARGIN});
    panel.topBlock = &RectOf(block);
    panel.topBlockShownY = kTopBlockShownY;
    panel.topBlockHiddenY = kTopBlockHiddenY;

    panel.restartButton = &MainButton(group, "RestartButton", GameOverLayout::RESTART_TEXT, kMainButtonY);
}

} // namespace

GameOver& GameOverLayout::Build(UIDirector& director, engine::SceneObject& canvas) {
    GameOver& panel = B::Panel<GameOver>(director, canvas, "GameOver");
    // Over the whole screen, notch and banner included, so the wreck reads as paused; it takes the touches
    // beside the buttons.
    engine::Image& backdrop = B::Box(panel.Object(), "Backdrop", glm::vec2(0.0f), kBackdropColor, 0.0f);
    RectOf(backdrop).FillParent();
    backdrop.raycastTarget = true;

    engine::UIRect& safe = B::SafeFrame(panel.Object());
    // The states keep clear of the banner strip along the bottom of the safe area.
    engine::UIRect& content = engine::UIRect::Create(safe.Object(), "Content");
    content.FillParent({0.0f, GameScreens::BottomReserve()}, {0.0f, 0.0f});
    BuildContinueState(panel, content.Object());
    BuildOverState(panel, content.Object());
    // Panels other than the start-up one begin hidden.
    panel.Object().SetActive(false);
    return panel;
}

} // namespace game
