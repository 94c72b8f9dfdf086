// The bot of --autoplay. It plays through the real input path: it presses and lifts finger `FINGER_ID` on the
// engine's TouchInput as its policy decides, exactly as a player's finger would arrive. It plays
// `levelsToPlay` levels (0: until the game quits), writes one line per level (number, level index, file,
// finished or crashed, simulated time, coins) and a total to `out`, and then quits the engine.
// A finished level ends when the finish lap is complete; the bot then leaves through the win screen as a
// player would: it taps the screen's multiplier button when one is offered and then its next button, and the
// level transition loads the next level. After a crash it answers the game-over screen the same way: it taps
// continue while the continue state is offered (a paid continue brings the boat back and the level goes on)
// and restart in the over state; the level is lost when the transition reloads it. Where a screen is missing
// the bot stands in for it: one second after a crash (or when a scene has no win screen, after the lap) it
// calls LoadLevelFromData() of the level controller itself, which loads the next level after a finish (the
// index was advanced and stored at the finish line) and the same level again after a crash. The finger stays
// up while a level transition runs: a finger that lands on the black overlay counts as over the UI and would
// never drive. The total compares the coins the win screens paid with the coins in the preference store.
// Whenever the publisher services' consent dialog is open the bot taps its accept button first, as a player
// would; with `consentOnly` (the loading scene) that is all it does, and it writes no lines.
// With `handFromReplay` the fingers come from a replay file and the bot only keeps the level flow and the
// lines, so a recorded bot run can be replayed through the same level changes. Hooks: OnCreate (subscribes
// to level loads), OnFrame (finger, screens, end of level), OnDestroy (the total of a run stopped early).
// With `shop` the bot also spends its coins: whenever the main menu is up and the customize screen's coin
// page has an unlock it can afford, it taps the menu's customize button, the random unlock, waits for the
// roulette and taps back, writing a line per purchase; its total then adds the unlocks bought and the prices
// paid, and the stored coins are checked against the rewards paid minus those prices.
// Peers: levelController, boat, gameController, unlockSystem and uiDirector (GameWin, GameOver, MainMenu,
// Customize) from the registry; the scene's LevelTransitionAnimator; TouchInput; PersistentData (the stored
// coins); ObstaclePolicy by default.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/devtools/AutoplayPolicy.h"

#include <glm/glm.hpp>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class UIRect;
}

namespace game {

class LevelLayout;
class LevelTransitionAnimator;
class ObrikConsentDialog;
class Tutorial;
class UIPanel;

class AutoplayBot : public engine::Component {
public:
    static constexpr int FINGER_ID = 0;
    // Seconds of real time between a crash and the bot's reload, as the game-over screen would wait.
    static constexpr double CRASH_WAIT = 1.0;
    // Frames without a level to play (none loads, or the level order has nothing left) before the bot gives
    // up and quits rather than waiting forever.
    static constexpr int GIVE_UP_FRAMES = 120;
    // Seconds of real time the bot waits for the win or game-over screen to take it on before it loads the
    // level itself.
    static constexpr double WIN_SCREEN_WAIT = 20.0;
    // Frames between two taps on a screen: time for the screen to answer the first.
    static constexpr int TAP_GAP_FRAMES = 30;

    struct Result {
        int number = 0;     // 1 for the first level the bot played
        int levelIndex = 0; // the level controller's index when the level was loaded
        std::string file;   // the level's data file, or its name when it has none
        bool finished = false;
        std::optional<double> finishLineTime; // seconds of game time from the load to the finish line
        double time = 0.0;                    // seconds of game time from the load to the level's end
        int coins = 0;                        // coins gained meanwhile
        int reward = 0;                       // coins the win screen paid (after any multiplier)
        int crashes = 0;                      // crashes in this level, a continued one included
        int continues = 0;                    // paid continues that brought the boat back
        bool throughWinScreen = false;        // left through the win screen, not loaded by the bot
        bool throughGameOver = false;         // lost through the game-over screen and the transition
    };

    // What the bot bought on the customize screen.
    struct Shopping {
        int unlocks = 0;
        int prices = 0; // coins, as the screen priced them
    };

    int levelsToPlay = 0;                   // 0: no limit
    bool shop = false;                      // buys unlocks whenever it can afford one
    bool handFromReplay = false;            // the fingers come from a replay; the bot never touches
    bool consentOnly = false;               // only answers the consent dialog (the loading scene)
    std::unique_ptr<AutoplayPolicy> policy; // ObstaclePolicy when none is given before the creation step
    std::ostream* out = nullptr;            // standard output when unset
    glm::vec2 fingerAt{360.0f, 900.0f};     // screen pixels

    const std::vector<Result>& Results() const { return results; }
    const Shopping& Bought() const { return bought; }
    bool Done() const { return done; }

    static std::string FormatResult(const Result& result, int levelsToPlay);
    // `storedCoins`: the balance in the preference store at the end, `startCoins` at the start.
    // With `shopping` the purchases are added and the stored coins expected less their prices.
    static std::string FormatTotal(const std::vector<Result>& results, int levelsToPlay, bool stoppedEarly,
                                   int startCoins, int storedCoins,
                                   const std::optional<Shopping>& shopping = std::nullopt);

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void LevelLoaded();
    void BoatSpawned();
    void EndLevel(bool finished);
    void GiveUp();
    void SetFinger(bool down);
    // Taps the win screen's pressable button once it can be pressed.
    void LeaveThroughWinScreen();
    // While the boat is wrecked: answers the game-over screen (continue or restart) once it can be pressed.
    void AnswerGameOver();
    // Presses `button` at its centre when it stands still at full size and the last tap is long enough
    // ago; the finger lifts on the next frame. False when it cannot be pressed yet.
    bool Tap(const engine::UIRect* button);
    // Lifts the finger; true when it was down on a screen's button, which this frame's lift completes.
    bool LiftFinger();
    // A screen that takes touches and has faded fully in.
    static bool Pressable(const UIPanel& screen);
    // With `shop`: one step of a visit to the customize screen; true while the visit takes the frame.
    bool Shop();
    // The price of the customize screen's next unlock when the coins cover it.
    std::optional<int> AffordablePrice() const;
    // While the consent dialog is open: taps its accept button once it can be pressed. False when no dialog
    // is open.
    bool AnswerConsent();
    // The level still open (lost through the game-over screen) is written as crashed.
    void CloseLostLevel();
    // Writes the total and quits the engine.
    void Finish(bool stoppedEarly);
    int StoredCoins() const;
    bool TransitionRunning() const;
    static const Tutorial* LevelLesson(const LevelLayout& level);
    // Writes the line of the level left through the win screen, with the coins it paid.
    void WriteLeftWinScreen();
    std::ostream& Out() const;
    int Coins() const;
    double Now() const;

    std::vector<Result> results;
    Result current;
    bool playing = false;                // a level is loaded and its result is not yet written
    double levelStart = 0.0;             // game time of the load
    std::optional<double> crashRealTime; // the boat is wrecked since then
    bool restartTapped = false;          // the game-over screen's restart (or a lost continue) is under way
    bool fingerDown = false;
    int framesWithoutLevel = 0;
    std::int64_t pressFrame = 0;
    glm::vec2 pressedAt{0.0f}; // where the finger went down, screen pixels
    int coinsAtStart = 0;
    int coinsAtRunStart = 0;
    bool runStarted = false;
    bool done = false;
    bool totalWritten = false;
    // After a finish: real time since which the bot waits for the win screen to load the next level.
    std::optional<double> leavingWinSince;
    bool quitOnNextLoad = false;
    bool tapping = false; // the finger is down on a screen's button and lifts next frame
    enum class ShopStep { None, Opening, Buying, Rolling, Leaving };
    ShopStep shopStep = ShopStep::None;
    int shopPrice = 0;              // the price of the unlock tapped
    std::size_t unlockedBefore = 0; // unlocked skins before that tap
    std::int64_t shopTapFrame = 0;
    Shopping bought;
    engine::Subscription levelLoaded;
    // The scene's level transition; it lives as long as the scene, as the bot does.
    mutable const LevelTransitionAnimator* transition = nullptr;
    engine::Subscription boatSpawned;
    // The scene's consent dialog, looked up once: a scene builds it with the rest of its objects.
    const ObrikConsentDialog* consent = nullptr;
    bool consentSearched = false;
};

} // namespace game
