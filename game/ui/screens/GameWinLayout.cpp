#include "game/ui/screens/GameWinLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/ui/UIBuilder.h"
#include "game/ui/UIDirector.h"
#include "game/ui/screens/GameWin.h"

#include <fmt/format.h>
#include <string>
#include <utility>

namespace game {

namespace {

using B = UIBuilder;

// Sizes, canvas units of the 1080x1920 reference.
constexpr glm::vec2 TOP_BLOCK_SIZE{900.0f, 330.0f};
// Clear of the coin header above it (its box is 120 high, one gap from the top).
constexpr float TOP_BLOCK_SHOWN_Y = -(2 * B::GAP + 120.0f);
// Far enough above the safe area that the block is off screen under the tallest notch.
constexpr float TOP_BLOCK_HIDDEN_Y = 700.0f;
constexpr glm::vec2 REWARD_SIZE{640.0f, 400.0f};
constexpr float REWARD_Y = 60.0f; // above the middle of the screen
constexpr float REWARD_COIN_SIZE = 130.0f;
constexpr float REWARD_FONT_SIZE = 140.0f;
constexpr glm::vec2 NEXT_SIZE{600.0f, 220.0f};
constexpr glm::vec2 MULTIPLIER_SIZE{760.0f, 230.0f};
constexpr glm::vec2 NO_THANKS_SIZE{460.0f, 150.0f};
constexpr float BIG_BUTTON_FONT_SIZE = 110.0f;
constexpr float BUTTON_COIN_SIZE = 100.0f;
constexpr float BADGE_WIDTH = 200.0f; // the multiplier's "x5" badge
constexpr glm::vec2 PALM_SIZE{200.0f, 330.0f};
constexpr float PALM_X = 390.0f; // from the middle of the screen to a palm's foot

const glm::vec4 TRUNK_COLOR{0.62f, 0.40f, 0.22f, 1.0f};
const glm::vec4 LEAF_COLOR{0.20f, 0.70f, 0.36f, 1.0f};
const glm::vec4 LEAF_LIGHT_COLOR{0.36f, 0.82f, 0.42f, 1.0f};

// An element turned by `degrees` about its pivot (counter-clockwise on screen).
void Turn(engine::UIRect& rect, float degrees) {
    rect.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
}

// A palm: a leaning trunk with a crown of leaves, its pivot at its foot so it pops up from the ground.
engine::SceneObject& Palm(engine::SceneObject& parent, std::string name, glm::vec2 foot, float lean) {
    engine::UIRect& palm = engine::UIRect::Create(parent, std::move(name));
    palm.sizeDelta = PALM_SIZE;
    B::Pin(palm, {0.5f, 0.5f}, foot, {0.5f, 0.0f});
    Turn(palm, lean);

    const float trunkHeight = PALM_SIZE.y * 0.72f;
    engine::Image& trunk = B::Box(palm.Object(), "Trunk", {34.0f, trunkHeight}, TRUNK_COLOR, 17.0f);
    B::Pin(B::RectOf(trunk), {0.5f, 0.0f}, {0.0f, 0.0f});
    // Leaves fan out from the top of the trunk; each turns about its inner end.
    // Degrees from pointing right, counter-clockwise.
    const float leafAngles[] = {205.0f, 160.0f, 120.0f, 60.0f, 20.0f, -25.0f};
    int index = 0;
    for (float angle : leafAngles) {
        engine::Image& leaf = B::Box(palm.Object(), fmt::format("Leaf{}", index), {PALM_SIZE.x * 0.7f, 38.0f},
                                     index % 2 == 0 ? LEAF_COLOR : LEAF_LIGHT_COLOR, 19.0f);
        engine::UIRect& rect = B::RectOf(leaf);
        B::Pin(rect, {0.5f, 0.0f}, {0.0f, trunkHeight}, {0.0f, 0.5f});
        Turn(rect, angle);
        ++index;
    }
    engine::Image& nut = B::Box(palm.Object(), "Nut", glm::vec2(40.0f), TRUNK_COLOR, 20.0f);
    B::Pin(B::RectOf(nut), {0.5f, 0.0f}, {-8.0f, trunkHeight - 44.0f});
    return palm.Object();
}

// A small round sparkle, popping in beside the reward.
engine::SceneObject& Sparkle(engine::SceneObject& parent, std::string name, glm::vec2 at, float size,
                             glm::vec4 color) {
    engine::Image& dot = B::Box(parent, std::move(name), glm::vec2(size), color, size / 2);
    B::Pin(B::RectOf(dot), {0.5f, 0.5f}, at);
    B::Box(dot.Object(), "Shine", glm::vec2(size * 0.4f), glm::vec4(1.0f, 1.0f, 1.0f, 0.85f), size * 0.2f);
    return dot.Object();
}

// One of the states' big buttons, in a holder that the state pops in from the button's middle.
engine::UIRect& PoppingButton(engine::SceneObject& parent, std::string name, std::string label,
                              glm::vec2 size, float y, glm::vec4 color) {
    std::string holderName = name + "Pop";
    engine::UIRect& holder = B::ButtonInHolder(parent, std::move(holderName), std::move(name),
                                               std::move(label), size, BIG_BUTTON_FONT_SIZE, color)
                                 .holder;
    B::Pin(holder, {0.5f, 0.0f}, {0.0f, y + size.y / 2}, {0.5f, 0.5f});
    return holder;
}

void BuildTopBlock(GameWin& panel, engine::SceneObject& safe) {
    engine::Image& block = B::Box(safe, "TopBlock", TOP_BLOCK_SIZE, B::ACCENT_COLOR, 96.0f);
    engine::UIRect& rect = B::RectOf(block);
    B::Pin(rect, {0.5f, 1.0f}, {0.0f, TOP_BLOCK_SHOWN_Y});
    panel.topBlock = &rect;
    panel.topBlockShownY = TOP_BLOCK_SHOWN_Y;
    panel.topBlockHiddenY = TOP_BLOCK_HIDDEN_Y;

    const glm::vec2 titleSize{TOP_BLOCK_SIZE.x - 2 * B::GAP, 190.0f};
    engine::Text& level =
        B::FittedLabel(block.Object(), "LevelLabel", "LEVEL 1", titleSize, B::TITLE_FONT_SIZE);
    B::Pin(B::RectOf(level), {0.5f, 1.0f}, {0.0f, -B::GAP});
    panel.levelLabel = &level;
    engine::Text& complete = B::FittedLabel(block.Object(), "CompleteLabel", GameWinLayout::COMPLETE_TEXT,
                                            {titleSize.x, 100.0f}, 80.0f);
    B::Pin(B::RectOf(complete), {0.5f, 0.0f}, {0.0f, B::GAP});
}

void BuildReward(GameWin& panel, engine::SceneObject& safe) {
    engine::Image& box = B::Box(safe, "Reward", REWARD_SIZE, B::PANEL_COLOR, 72.0f);
    engine::UIRect& rect = B::RectOf(box);
    // Centred pivot, so the pop and the punch grow from the middle of the box.
    B::Pin(rect, {0.5f, 0.5f}, {0.0f, REWARD_Y});
    panel.reward = &rect;

    engine::Text& info = B::FittedLabel(box.Object(), "RewardInfoLabel", GameWin::REWARD_INFO,
                                        {REWARD_SIZE.x - 2 * B::GAP, 100.0f}, B::HUD_FONT_SIZE);
    B::Pin(B::RectOf(info), {0.5f, 1.0f}, {0.0f, -B::MARGIN});
    panel.rewardInfoLabel = &info;

    // The coin and the amount side by side, the pair centred under the line above.
    engine::UIRect& row = engine::UIRect::Create(box.Object(), "AmountRow");
    row.sizeDelta = {REWARD_SIZE.x - 2 * B::GAP, 180.0f};
    B::Pin(row, {0.5f, 0.0f}, {0.0f, B::MARGIN});
    engine::Image& coin = B::CoinIcon(row.Object(), REWARD_COIN_SIZE);
    B::Pin(B::RectOf(coin), {0.5f, 0.5f}, {-150.0f, 0.0f});
    engine::Text& amount =
        B::FittedLabel(row.Object(), "RewardLabel", "0", {340.0f, 180.0f}, REWARD_FONT_SIZE);
    amount.alignment = engine::Alignment::Left;
    B::Pin(B::RectOf(amount), {0.5f, 0.5f}, {-60.0f, 0.0f}, {0.0f, 0.5f});
    amount.color = B::COIN_COLOR;
    panel.rewardLabel = &amount;
}

void BuildDecorations(GameWin& panel, engine::SceneObject& safe) {
    const float foot = REWARD_Y - REWARD_SIZE.y / 2 - B::GAP;
    panel.palms.push_back(&Palm(safe, "PalmLeft", {-PALM_X, foot}, 8.0f));
    panel.palms.push_back(&Palm(safe, "PalmRight", {PALM_X, foot}, -8.0f));
    const float top = REWARD_Y + REWARD_SIZE.y / 2;
    const float side = REWARD_SIZE.x / 2;
    // Beside the box's upper corners and just over its top edge, clear of the top block even on phones whose
    // safe area leaves little room between the two.
    panel.palms.push_back(&Sparkle(safe, "Sparkle0", {-side - 40.0f, top - 20.0f}, 64.0f, B::COIN_COLOR));
    panel.palms.push_back(
        &Sparkle(safe, "Sparkle1", {side + 44.0f, top - 60.0f}, 52.0f, B::SECONDARY_BUTTON_COLOR));
    panel.palms.push_back(&Sparkle(safe, "Sparkle2", {side - 10.0f, top + 30.0f}, 40.0f, B::COIN_COLOR));
    panel.palms.push_back(
        &Sparkle(safe, "Sparkle3", {-side + 60.0f, top + 30.0f}, 36.0f, B::SECONDARY_BUTTON_COLOR));
}

void BuildButtons(GameWin& panel, engine::SceneObject& safe) {
    // The big button sits where the menu's play button does, the no-thanks button under it.
    const float bottom = B::BottomReserve();
    const float bigY = bottom + NO_THANKS_SIZE.y + B::GAP;

    engine::GroupFader& defaultState = B::FadeGroup(safe, "StateDefault");
    panel.stateDefault = &defaultState;
    panel.buttonNext = &PoppingButton(defaultState.Object(), "NextButton", GameWinLayout::NEXT_TEXT,
                                      NEXT_SIZE, bigY, B::BUTTON_COLOR);

    engine::GroupFader& multiplierState = B::FadeGroup(safe, "StateMultiplier");
    panel.stateMultiplier = &multiplierState;
    engine::UIRect& multiply =
        PoppingButton(multiplierState.Object(), "MultiplierButton", fmt::format("x{}", panel.multiplier),
                      MULTIPLIER_SIZE, bigY, B::ACCENT_COLOR);
    panel.buttonMultiplier = &multiply;
    // "x5" on a badge at the left; the multiplied amount and its coin at the right, like a price tag.
    engine::SceneObject& button = *multiply.Object().Children().front();
    engine::Image& badge =
        B::Box(button, "Badge", {BADGE_WIDTH, MULTIPLIER_SIZE.y - 2 * B::GAP},
               glm::vec4(B::OUTLINE_COLOR.r, B::OUTLINE_COLOR.g, B::OUTLINE_COLOR.b, 0.25f),
               (MULTIPLIER_SIZE.y - 2 * B::GAP) / 2);
    B::Pin(B::RectOf(badge), {0.0f, 0.5f}, {B::GAP, 0.0f});
    engine::SceneObject& factorObject = *button.Find("Label");
    factorObject.SetParent(&badge.Object(), false);
    factorObject.GetComponent<engine::UIRect>()->FillParent({16.0f, 8.0f}, {16.0f, 8.0f});
    engine::Image& coin = B::CoinIcon(button, BUTTON_COIN_SIZE);
    B::Pin(B::RectOf(coin), {1.0f, 0.5f}, {-B::GAP, 0.0f});
    const float amountWidth = MULTIPLIER_SIZE.x - BADGE_WIDTH - BUTTON_COIN_SIZE - 4 * B::GAP;
    engine::Text& amount =
        B::FittedLabel(button, "MultipliedRewardLabel", "0", {amountWidth, 150.0f}, BIG_BUTTON_FONT_SIZE);
    amount.alignment = engine::Alignment::Right;
    B::Pin(B::RectOf(amount), {1.0f, 0.5f}, {-(2 * B::GAP + BUTTON_COIN_SIZE) + B::GAP / 2, 0.0f});
    panel.multipliedRewardLabel = &amount;

    engine::Button& noThanks =
        B::PressableButton(multiplierState.Object(), "NoThanksButton", GameWinLayout::NO_THANKS_TEXT,
                           NO_THANKS_SIZE, B::SECONDARY_BUTTON_COLOR);
    B::Pin(B::RectOf(noThanks), {0.5f, 0.0f}, {0.0f, bottom});
    panel.buttonNoThanks = &noThanks.Object().AddComponent<engine::GroupFader>();
}

} // namespace

GameWin& GameWinLayout::Build(UIDirector& director, engine::SceneObject& canvas) {
    GameWin& panel = B::Panel<GameWin>(director, canvas, "GameWin");
    engine::SceneObject& safe = B::SafeFrame(panel.Object()).Object();
    BuildDecorations(panel, safe);
    BuildReward(panel, safe);
    BuildTopBlock(panel, safe);
    BuildButtons(panel, safe);
    return panel;
}

} // namespace game
