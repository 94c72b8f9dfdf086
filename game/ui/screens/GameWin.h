// The win screen: the number of the level just won, the coin reward for it and the way on to the next level.
// Its show computes the reward from the river's length and the remote reward ranges (the special range when
// the finish bin's trash meter is full), pays it at once without touching the coin header, empties a full
// meter, and offers on those levels to multiply the reward by a rewarded ad when one is ready. The next
// button plays the coin flight to the coin header (unless a multiplied reward has already flown) and starts
// the level transition; from then on the panel takes no touches until it is shown again. The screen does not
// fade: the top block slides in, the reward box and the buttons pop, the palms pop in one after another.
// Hooks: OnSetup (binds the buttons), the view overrides. Peers: UIDirector (HeaderCurrency at the right,
// the other headers hidden), the game controller (wires `trashFill` to its own and listens to OnCoinsPaid,
// OnMeterEmptied and OnCoinFlight), StaticHelper::levelController (the stored index, the river's length),
// StaticHelper::uiCamera (where the coins start), ObrikConfigAccess (reward ranges), Obrik (no_thanks_delay,
// the rewarded ad), the scene's LevelTransitionAnimator.
#pragma once

#include "engine/core/Event.h"
#include "game/ui/ScreenRect.h"
#include "game/ui/UIPanel.h"

#include <glm/glm.hpp>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
class Button;
class Camera;
class GroupFader;
class SceneObject;
class Text;
class UIRect;
} // namespace engine

namespace game {

class GameWin : public UIPanel {
public:
    // The game controller's stored trash fill, read at every showing; none: the meter counts as not full.
    const float* trashFill = nullptr;
    // The reward, or what a multiplier adds to it, is paid: the stored balance grows, the header waits for
    // the coin flight.
    engine::Event<int> OnCoinsPaid;
    // A full meter paid the special reward and is emptied, and stored so.
    engine::Event<> OnMeterEmptied;
    // The coins of the reward fly from `from` to the coin header: amount, start, most coins seen, seconds.
    engine::Event<int, const ScreenRect&, int, float> OnCoinFlight;

    static constexpr const char* LEVEL_FORMAT = "LEVEL {0}";
    static constexpr const char* REWARD_FORMAT = "{0}";
    static constexpr const char* REWARD_INFO = "REWARD";
    static constexpr const char* TOTAL_REWARD_INFO = "TOTAL REWARD";
    static constexpr const char* MULTIPLIER_LOG_FORMAT = "Button multiplier, {0}, {1}";
    static constexpr const char* NEXT_LOG_FORMAT = "Button next, {0}, {1}";
    // The river lengths between which the reward grows from the range's minimum to its maximum.
    static constexpr float SHORT_LEVEL_LENGTH = 100.0f;
    static constexpr float LONG_LEVEL_LENGTH = 380.0f;
    static constexpr float STATE_DELAY = 0.35f; // seconds before the show's button pops
    static constexpr float POP_DURATION = 0.5f;
    static constexpr float BUTTON_POP_AMPLITUDE = 1.0f;
    static constexpr float BUTTON_POP_PERIOD = 0.65f;
    static constexpr float NO_THANKS_FADE = 0.5f;
    static constexpr float TOP_BLOCK_DELAY = 0.1f;
    static constexpr float TOP_BLOCK_AMPLITUDE = 1.5f;
    static constexpr float TOP_BLOCK_PERIOD = 1.0f;
    static constexpr float REWARD_POP_DELAY = 0.25f;
    static constexpr float PALM_DELAY = 0.5f;
    static constexpr float PALM_STAGGER = 0.05f; // seconds between one palm and the next
    static constexpr float PALM_AMPLITUDE = 2.0f;
    static constexpr float PALM_PERIOD = 0.75f;
    static constexpr float SHOW_FINISH_DELAY = 0.55f; // unscaled seconds
    static constexpr float REWARD_PUNCH = 0.4f;
    static constexpr float REWARD_PUNCH_DURATION = 0.25f;
    static constexpr int MAX_VISIBLE_COINS = 100;
    static constexpr float NEXT_FLIGHT_TIME = 0.5f; // seconds over which the coins are launched
    static constexpr float MULTIPLIED_FLIGHT_TIME = 0.75f;
    static constexpr float TRANSITION_DELAY = 1.25f; // unscaled seconds from the next button's flight
    // How far in front of the UI camera the reward box's rectangle is taken to be, world units: the depth
    // the coins fly at, so they leave the box where it is drawn.
    static constexpr float COIN_RECT_DEPTH = 18.0f;

    // Scene data, in the screen's order.
    engine::Text* levelLabel = nullptr;            // "LEVEL {0}", the level just won
    engine::Text* rewardLabel = nullptr;           // the reward amount
    engine::Text* multipliedRewardLabel = nullptr; // the reward times `multiplier`, on the multiplier button
    engine::Text* rewardInfoLabel = nullptr;       // "REWARD", after a multiplied reward "TOTAL REWARD"
    engine::GroupFader* stateDefault = nullptr;    // the group with the next button
    engine::GroupFader* stateMultiplier = nullptr; // the group with the multiplier and no-thanks buttons
    std::vector<engine::SceneObject*> palms;       // decorations that pop in one after another
    engine::UIRect* topBlock = nullptr;
    engine::UIRect* buttonNext = nullptr;
    engine::UIRect* buttonMultiplier = nullptr;
    engine::UIRect* reward = nullptr; // the reward box; the coin flight starts from it
    engine::GroupFader* buttonNoThanks = nullptr;
    float topBlockHiddenY = 0.0f; // anchored y of the top block before it slides in
    float topBlockShownY = 0.0f;
    int coinReward = 250;        // the reward paid for this level so far
    bool coinsCollected = false; // the (multiplied) reward has already flown to the header
    int multiplier = 5;
    int rewardBasic = 50;
    int rewardSpecial = 250;

    void OnSetup() override;
    void Show(bool with_animation) override;
    void ShowAnimation(bool with_animation) override;
    void HideAnimation(bool with_animation) override;

    // The multiplier state (multiplier and no-thanks buttons) or the default state (next button); the
    // state's button pops in after `delay` seconds when animated.
    void SetState(bool multiplier, bool with_animation, float delay);
    void SetReward(int reward);

    void OnNextButton();
    void OnNoThanksButton();
    void OnMultiplierButton();
    void MultiplierOK();
    void MultiplierFail();

    // The basic or special reward for a river of `length` on the range (min, max): from min at
    // SHORT_LEVEL_LENGTH and below to max at LONG_LEVEL_LENGTH and above, rounded up.
    static int RewardForLength(float length, std::pair<int, int> range);
    // `rect` as the game controller's coin-flight rectangle: its screen corners COIN_RECT_DEPTH in front of
    // `uiCamera`, on a screen of `screenSize` pixels.
    static ScreenRect CoinRect(const engine::UIRect& rect, const engine::Camera& uiCamera,
                               glm::vec2 screenSize);

private:
    void PlayCoinFlight(float time);
    void StartLevelTransition();
    // Drops the answer of an ad asked for before now: it belongs to an earlier showing or press.
    void ForgetPendingAd();

    engine::Subscription nextClicked;
    engine::Subscription multiplierClicked;
    engine::Subscription noThanksClicked;
    // Each multiplier request gets a fresh token; its answer counts only while the token is still the
    // current one, and only once.
    std::shared_ptr<bool> pendingAd;
};

} // namespace game
