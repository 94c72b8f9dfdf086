#include "game/ui/screens/GameScreens.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/ui/PressMeAnimation.h"
#include "game/ui/UIBuilder.h"
#include "game/ui/UIClip.h"
#include "game/ui/UIDirector.h"
#include "game/ui/screens/CustomizeLayout.h"
#include "game/ui/screens/GameOverLayout.h"
#include "game/ui/screens/GameWinLayout.h"
#include "game/ui/screens/Gameplay.h"
#include "game/ui/screens/HeaderCurrency.h"
#include "game/ui/screens/HeaderProgressBar.h"
#include "game/ui/screens/MainMenu.h"
#include "game/ui/screens/SettingsLayout.h"
#include "game/ui/screens/TutorialPanel.h"

#include <utility>
#include <vector>

namespace game {

namespace {

using B = UIBuilder;

// Sizes, canvas units of the 1080x1920 reference.
constexpr glm::vec2 LOGO_SIZE{860.0f, 400.0f};
constexpr glm::vec2 PLAY_SIZE{560.0f, 180.0f};
constexpr glm::vec2 SECONDARY_SIZE{380.0f, 150.0f};
constexpr float PLAY_FONT_SIZE = 100.0f;
constexpr glm::vec2 HINT_SIZE{960.0f, 260.0f};
constexpr float FINGER_SIZE = 170.0f;
constexpr float RIPPLE_SIZE = 260.0f;
constexpr glm::vec2 PROGRESS_SIZE{640.0f, 150.0f};
constexpr float TRACK_HEIGHT = 52.0f;
constexpr float FILL_INSET = 8.0f;
// Far enough above the safe area that the bar is off screen under the tallest notch.
constexpr float PROGRESS_HIDDEN_Y = 420.0f;
constexpr glm::vec2 COIN_BOX_SIZE{300.0f, 120.0f};
constexpr float COIN_ICON_SIZE = 88.0f;
constexpr glm::vec2 CARD_SIZE{900.0f, 620.0f};

// A finger mark with a ripple behind it at `spot` (its centre, from the bottom left of `parent`); both scale
// about their centres, as the hint's animator pulses them by name.
void BuildFingerMark(engine::SceneObject& parent, glm::vec2 anchor, glm::vec2 spot) {
    engine::Image& ripple =
        B::Box(parent, "Ripple", glm::vec2(RIPPLE_SIZE), glm::vec4(1.0f, 1.0f, 1.0f, 0.35f), RIPPLE_SIZE / 2);
    engine::Image& finger = B::Box(parent, "Finger", glm::vec2(FINGER_SIZE), B::HINT_COLOR, FINGER_SIZE / 2);
    for (engine::Image* mark : {&ripple, &finger})
        B::Pin(B::RectOf(*mark), anchor, spot, glm::vec2(0.5f));
}

// The two hint lines, one over the other at the same place (the release line starts hidden, at scale 0).
void BuildHintLines(engine::SceneObject& parent, glm::vec2 lineSize, glm::vec2 anchor, glm::vec2 offset) {
    engine::Text& hold = B::FittedLabel(parent, "HoldLabel", GameScreens::HOLD_HINT, lineSize, 96.0f);
    B::Pin(B::RectOf(hold), anchor, offset);
    engine::Text& release =
        B::FittedLabel(parent, "ReleaseLabel", GameScreens::RELEASE_HINT, lineSize, 96.0f);
    B::Pin(B::RectOf(release), anchor, offset);
    release.GetTransform().SetLocalScale(glm::vec3(0.0f));
}

// The finger mark over the hint lines, for the lesson card.
void BuildHintFigure(engine::SceneObject& parent, glm::vec2 size) {
    BuildFingerMark(parent, {0.5f, 1.0f}, {0.0f, -FINGER_SIZE / 2});
    BuildHintLines(parent, {size.x, 130.0f}, {0.5f, 0.0f}, {0.0f, 0.0f});
}

// The play screen's hint in one low row, the finger mark beside the lines: the boat sits just above it on
// screen, and a mark over the boat would hide it.
void BuildHintRow(engine::SceneObject& parent, glm::vec2 size) {
    BuildFingerMark(parent, {0.0f, 0.5f}, {RIPPLE_SIZE / 2, 0.0f});
    BuildHintLines(parent, {size.x - RIPPLE_SIZE - B::GAP, 130.0f}, {1.0f, 0.5f}, {0.0f, 0.0f});
}

engine::Button& SecondaryButton(engine::SceneObject& parent, std::string name, std::string label, float x) {
    engine::Button& button = B::PressableButton(parent, std::move(name), std::move(label), SECONDARY_SIZE,
                                                B::SECONDARY_BUTTON_COLOR);
    // In a row over the play button.
    B::Pin(B::RectOf(button), {0.5f, 0.0f}, {x, B::BottomReserve() + PLAY_SIZE.y + B::GAP});
    return button;
}

} // namespace

std::shared_ptr<const engine::AnimatorController> GameScreens::HintController() {
    using Key = engine::FloatCurve::Key;
    // A finger that presses and holds while a ripple spreads from it.
    auto hold = UIClip::Loop(
        HOLD_STATE, 1.2f,
        {UIClip::Scale("Finger", {Key{0.0f, 1.0f}, Key{0.3f, 0.82f}, Key{0.9f, 0.82f}, Key{1.2f, 1.0f}}),
         UIClip::Scale("Ripple", {Key{0.0f, 0.0f}, Key{0.3f, 0.6f}, Key{0.9f, 1.15f}, Key{1.2f, 0.0f}}),
         UIClip::Scale("HoldLabel", {Key{0.0f, 1.0f}}), UIClip::Scale("ReleaseLabel", {Key{0.0f, 0.0f}})});
    // A finger that lifts off and stays up, and the release line beating gently.
    auto release = UIClip::Loop(
        Gameplay::RELEASE_TO_STOP_STATE, 1.2f,
        {UIClip::Scale("Finger", {Key{0.0f, 0.82f}, Key{0.35f, 1.1f}, Key{0.9f, 1.1f}, Key{1.2f, 0.82f}}),
         UIClip::Scale("Ripple", {Key{0.0f, 0.0f}}), UIClip::Scale("HoldLabel", {Key{0.0f, 0.0f}}),
         UIClip::Scale("ReleaseLabel", {Key{0.0f, 1.0f}, Key{0.6f, 1.08f}, Key{1.2f, 1.0f}})});
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "Hint";
    controller->defaultState = controller->AddState(HOLD_STATE, hold);
    controller->AddState(Gameplay::RELEASE_TO_STOP_STATE, release);
    return controller;
}

MainMenu& GameScreens::BuildMainMenu(UIDirector& director, engine::SceneObject& canvas) {
    MainMenu& menu = B::Panel<MainMenu>(director, canvas, "MainMenu");
    engine::SceneObject& safe = B::SafeFrame(menu.Object()).Object();

    engine::Image& logo = B::Box(safe, "Logo", LOGO_SIZE, B::ACCENT_COLOR, 96.0f);
    B::Pin(B::RectOf(logo), {0.5f, 1.0f}, {0.0f, -(B::MARGIN + 160.0f)});
    const glm::vec2 lineSize{LOGO_SIZE.x - 2 * B::GAP, LOGO_SIZE.y / 2 - B::GAP / 2};
    engine::Text& river = B::FittedLabel(logo.Object(), "Title", "RIVER", lineSize, B::TITLE_FONT_SIZE);
    B::Pin(B::RectOf(river), {0.5f, 1.0f}, {0.0f, -B::GAP / 2});
    engine::Text& sweep = B::FittedLabel(logo.Object(), "Subtitle", "SWEEP", lineSize, B::TITLE_FONT_SIZE);
    B::Pin(B::RectOf(sweep), {0.5f, 0.0f}, {0.0f, B::GAP / 2});
    menu.logo = &logo;

    // The menu's pulse (PressMeAnimation) scales the holder.
    const B::HeldButton play =
        B::ButtonInHolder(safe, "PlayPulse", "PlayButton", "PLAY", PLAY_SIZE, PLAY_FONT_SIZE);
    // Low, under the boat the menu view frames: the middle of the screen stays free for the touch that
    // leaves the menu by driving.
    B::Pin(play.holder, {0.5f, 0.0f}, {0.0f, B::BottomReserve()});
    play.holder.Object().AddComponent<PressMeAnimation>();
    menu.playButton = &play.button;

    engine::Button& customize =
        SecondaryButton(safe, "CustomizeButton", "BOATS", -(SECONDARY_SIZE.x + B::GAP) / 2);
    menu.customizeButton = &customize;
    engine::Button& settings =
        SecondaryButton(safe, "SettingsButton", "SETTINGS", (SECONDARY_SIZE.x + B::GAP) / 2);
    menu.settingsButton = &settings;
    return menu;
}

Gameplay& GameScreens::BuildGameplay(UIDirector& director, engine::SceneObject& canvas) {
    Gameplay& gameplay = B::Panel<Gameplay>(director, canvas, "Gameplay");
    engine::SceneObject& safe = B::SafeFrame(gameplay.Object()).Object();
    engine::UIRect& hint = engine::UIRect::Create(safe, "Hint");
    hint.sizeDelta = HINT_SIZE;
    B::Pin(hint, {0.5f, 0.0f}, {0.0f, B::BottomReserve()});
    BuildHintRow(hint.Object(), HINT_SIZE);
    gameplay.tutorial = &hint.Object().AddComponent<engine::GroupFader>();
    auto& animator = hint.Object().AddComponent<engine::Animator>(HintController());
    // The lesson freezes time; the hint must go on moving.
    animator.unscaledTime = true;
    gameplay.tutorialAnim = &animator;
    return gameplay;
}

TutorialPanel& GameScreens::BuildTutorialPanel(UIDirector& director, engine::SceneObject& canvas) {
    TutorialPanel& panel = B::Panel<TutorialPanel>(director, canvas, "TutorialPanel");
    engine::SceneObject& safe = B::SafeFrame(panel.Object()).Object();
    engine::Image& card = B::Box(safe, "Tutorial", CARD_SIZE, B::PANEL_COLOR, 72.0f);
    panel.tutorial = &card.Object().AddComponent<engine::GroupFader>();
    engine::UIRect& figure = engine::UIRect::Create(card.Object(), "Figure");
    // The ripple reaches above the finger: room for it under the card's top edge.
    const float rippleOverhang = (RIPPLE_SIZE - FINGER_SIZE) / 2;
    figure.FillParent(glm::vec2(B::MARGIN), glm::vec2(B::MARGIN, B::MARGIN + rippleOverhang));
    BuildHintFigure(figure.Object(), CARD_SIZE - glm::vec2(2 * B::MARGIN));
    // Both lessons on one card: the release line is shown under the hold line.
    engine::SceneObject* release = figure.Object().Find("ReleaseLabel");
    release->transform.SetLocalScale(glm::vec3(1.0f));
    release->GetComponent<engine::UIRect>()->anchoredPosition.y = 0.0f;
    figure.Object().Find("HoldLabel")->GetComponent<engine::UIRect>()->anchoredPosition.y = 130.0f;
    return panel;
}

HeaderProgressBar& GameScreens::BuildHeaderProgressBar(UIDirector& director, engine::SceneObject& canvas) {
    HeaderProgressBar& header = B::Header<HeaderProgressBar>(director, UIDirector::HeaderLocation::CENTER,
                                                             canvas, "HeaderProgressBar");
    engine::SceneObject& safe = B::SafeFrame(header.Object()).Object();
    engine::UIRect& bar = engine::UIRect::Create(safe, "ProgressBar");
    bar.sizeDelta = PROGRESS_SIZE;
    header.shownY = -B::GAP;
    header.hiddenY = PROGRESS_HIDDEN_Y;
    B::Pin(bar, {0.5f, 1.0f}, {0.0f, header.shownY});
    header.progressBar = &bar;

    engine::Text& level =
        B::FittedLabel(bar.Object(), "LevelLabel", "LEVEL 1",
                       {PROGRESS_SIZE.x, PROGRESS_SIZE.y - TRACK_HEIGHT - B::GAP / 2}, B::HUD_FONT_SIZE);
    B::Pin(B::RectOf(level), {0.5f, 1.0f}, {0.0f, 0.0f});
    header.levelLabel = &level;

    // Solid, so the river and the scenery never show through the part still to go.
    const B::BarParts progress =
        B::FillBar(bar.Object(), "Track", "Fill", {PROGRESS_SIZE.x, TRACK_HEIGHT},
                   glm::vec4(glm::vec3(B::PANEL_COLOR), 1.0f), B::ACCENT_COLOR, FILL_INSET);
    B::Pin(B::RectOf(progress.track), {0.5f, 0.0f}, {0.0f, 0.0f});
    header.progressBarFill = &progress.fill;
    return header;
}

HeaderCurrency& GameScreens::BuildHeaderCurrency(UIDirector& director, engine::SceneObject& canvas) {
    HeaderCurrency& header =
        B::Header<HeaderCurrency>(director, UIDirector::HeaderLocation::RIGHT, canvas, "HeaderCurrency");
    engine::SceneObject& safe = B::SafeFrame(header.Object()).Object();
    engine::Image& box = B::Box(safe, "CoinBox", COIN_BOX_SIZE, B::PANEL_COLOR, COIN_BOX_SIZE.y / 2);
    // Centred pivot, so the pop-in grows from the middle of the box.
    engine::UIRect& boxRect = B::RectOf(box);
    B::Pin(boxRect, {1.0f, 1.0f}, {-(B::GAP + COIN_BOX_SIZE.x / 2), -(B::GAP + COIN_BOX_SIZE.y / 2)},
           glm::vec2(0.5f));
    header.coinBox = &boxRect;

    const float iconInset = (COIN_BOX_SIZE.y - COIN_ICON_SIZE) / 2;
    engine::Image& icon = B::CoinIcon(box.Object(), COIN_ICON_SIZE);
    B::Pin(B::RectOf(icon), {0.0f, 0.5f}, {iconInset, 0.0f});
    const glm::vec2 labelSize{COIN_BOX_SIZE.x - COIN_ICON_SIZE - iconInset - B::GAP - B::GAP / 2,
                              COIN_BOX_SIZE.y - 2 * iconInset};
    engine::Text& label = B::FittedLabel(box.Object(), "CoinLabel", "0", labelSize, B::HUD_FONT_SIZE);
    label.alignment = engine::Alignment::Right;
    B::Pin(B::RectOf(label), {1.0f, 0.5f}, {-B::GAP, 0.0f});
    header.coinLabel = &label;
    // Right headers start as the scene gives them: this one appears only with the screens that show coins.
    header.Object().SetActive(false);
    return header;
}

GameScreens::Views GameScreens::Build(UIDirector& director, engine::SceneObject& canvas) {
    Views views;
    views.mainMenu = &BuildMainMenu(director, canvas);
    views.gameplay = &BuildGameplay(director, canvas);
    views.tutorialPanel = &BuildTutorialPanel(director, canvas);
    views.gameOver = &GameOverLayout::Build(director, canvas);
    views.gameWin = &GameWinLayout::Build(director, canvas);
    views.settings = &SettingsLayout::BuildSettings(director, canvas);
    views.customize = &CustomizeLayout::Build(director, canvas);
    views.androidRate = &SettingsLayout::BuildRate(director, canvas);
    views.headerProgressBar = &BuildHeaderProgressBar(director, canvas);
    views.headerCurrency = &BuildHeaderCurrency(director, canvas);
    views.exitPopup = &SettingsLayout::BuildExitPopup(director, canvas);
    director.gameplayPanel = UIDirector::PanelType::Of<Gameplay>();
    director.mainMenuPanel = UIDirector::PanelType::Of<MainMenu>();
    return views;
}

} // namespace game
