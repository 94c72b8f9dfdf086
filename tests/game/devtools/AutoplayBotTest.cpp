#include "game/devtools/AutoplayBot.h"

#include "engine/core/SceneObject.h"
#include "engine/input/TouchInput.h"
#include "game/boat/Boat.h"
#include "game/boat/BoatTuning.h"
#include "game/campaign/LevelController.h"
#include "game/control/GameController.h"
#include "game/level/LevelLayout.h"
#include "game/services/Obrik.h"
#include "game/services/ObrikStandIn.h"
#include "game/services/ObrikSystem.h"
#include "game/ui/UIDirector.h"
#include "game/ui/screens/GameOver.h"
#include "game/ui/screens/GameWin.h"
#include "game/ui/screens/Gameplay.h"
#include "game/ui/screens/MainMenu.h"
#include "game/view/LevelTransitionAnimator.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

using game::AutoplayBot;
using testsupport::FixtureLevel;
using testsupport::GameFixture;

namespace {

engine::Template Named(FixtureLevel level, const std::string& name) {
    level.name = name;
    return level.MakeTemplate();
}

// A game with the game controller and the finger binding, so the bot's fingers drive the boat.
struct BotGame {
    // `withScreens`: the screens, the level transition and the camera rig too, and the ad answers delivered
    // on the main loop; `trashFill` is the stored meter before the first level.
    explicit BotGame(std::vector<engine::Template> levels, bool withScreens = false, float trashFill = 0.0f) {
        game::Obrik::Reset();
        world.withGameController = true;
        world.withBoatInput = true;
        world.withScreens = withScreens;
        world.withLevelTransition = withScreens;
        world.withCameraRig = withScreens;
        if (withScreens) world.engine.AddSystem(std::make_unique<game::ObrikSystem>());
        world.prefs.SetString(game::GameController::DATA_KEY,
                              nlohmann::json{{"coins", 0}, {"trashFill", trashFill}}.dump());
        world.trashPrefabs.clear();
        world.mainLevels.levels = std::move(levels);
        world.Build();
        // The game's own feel, so a level takes seconds rather than minutes.
        game::BoatTuning().ApplyTo(*world.boat);
        downs = world.touch.OnFingerDown.Subscribe([this](const engine::Finger&) { ++fingerDowns; });
        ups = world.touch.OnFingerUp.Subscribe([this](const engine::Finger&) { ++fingerUps; });
    }
    // Adds the bot as the scene would: its fields are set before its creation step.
    AutoplayBot& AddBot(int levels, std::unique_ptr<game::AutoplayPolicy> policy = nullptr,
                        bool fromReplay = false) {
        world.engine.BeginBatch();
        AutoplayBot& added = world.Scene().CreateObject("AutoplayBot").AddComponent<AutoplayBot>();
        added.levelsToPlay = levels;
        added.out = &out;
        added.handFromReplay = fromReplay;
        if (policy) added.policy = std::move(policy);
        world.engine.EndBatch();
        bot = &added;
        return added;
    }
    bool RunUntilQuit(int maxFrames = 60 * 120) {
        return world.RunUntil([this] { return world.engine.QuitRequested(); }, maxFrames);
    }
    std::vector<std::string> OutLines() const {
        std::vector<std::string> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    ~BotGame() { game::Obrik::Reset(); }

    std::ostringstream out; // outlives the world, which writes to it while shutting down
    GameFixture world;
    AutoplayBot* bot = nullptr;
    int fingerDowns = 0;
    int fingerUps = 0;
    engine::Subscription downs, ups;
};

// Holds only once `wait` seconds of the level have passed.
struct WaitThenHold : game::AutoplayPolicy {
    explicit WaitThenHold(const engine::Clock& clock, double wait) : clock(clock), wait(wait) {}
    void OnLevelStart(const game::LevelLayout&, const game::Boat&) override {
        start = clock.TimeExact();
        ++levelStarts;
    }
    bool WantsFingerDown(const game::LevelLayout&, const game::Boat&) override {
        ++asked;
        return clock.TimeExact() - start >= wait;
    }
    const engine::Clock& clock;
    double wait;
    double start = 0.0;
    int levelStarts = 0;
    int asked = 0;
};

} // namespace

TEST(AutoplayBot, HoldsThroughTheFingerInputAndLoadsTheNextLevelAfterTheLap) {
    BotGame game({Named(FixtureLevel::Winding(), "First"), Named(FixtureLevel::Winding(), "Second")});
    AutoplayBot& bot = game.AddBot(2);
    ASSERT_TRUE(game.RunUntilQuit());

    ASSERT_EQ(bot.Results().size(), 2u);
    EXPECT_EQ(bot.Results()[0].file, "First");
    EXPECT_EQ(bot.Results()[1].file, "Second");
    for (int i = 0; i < 2; ++i) {
        const AutoplayBot::Result& r = bot.Results()[static_cast<std::size_t>(i)];
        EXPECT_TRUE(r.finished);
        EXPECT_EQ(r.levelIndex, i);
        ASSERT_TRUE(r.finishLineTime);
        EXPECT_GT(r.time, *r.finishLineTime) << "the lap comes after the finish line";
    }
    // One press per level, each lifted again; the boat was driven by BoatInput, not by the bot itself.
    EXPECT_EQ(game.fingerDowns, 2);
    EXPECT_EQ(game.fingerUps, 2);
    // The finish line advanced and stored the index; the bot loaded the level it points at.
    EXPECT_EQ(game.world.levelController->data.levelIndex, 2);
    EXPECT_EQ(game.world.prefs.GetString("LEVEL_DATA"),
              R"({"levelIndex":2,"offsetLevelIndex":0,"offsetVersion":0})");
    EXPECT_EQ(game.world.levelController->currentLevel->Object().name, "First");
    const std::vector<std::string> lines = game.OutLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], AutoplayBot::FormatResult(bot.Results()[0], 2));
    EXPECT_EQ(lines[2], AutoplayBot::FormatTotal(bot.Results(), 2, false, 0, 0));
}

TEST(AutoplayBot, LeavesAFinishedLevelThroughTheWinScreenAndTheTransition) {
    // The first finish fills the meter: the screen offers the multiplier, which the bot takes before next.
    BotGame game({Named(FixtureLevel::Winding(), "First"), Named(FixtureLevel::Winding(), "Second")}, true,
                 0.75f);
    testsupport::LogCapture log;
    int fingersDuringTransitions = 0;
    engine::Subscription downs = game.world.touch.OnFingerDown.Subscribe([&](const engine::Finger&) {
        if (game.world.transition->IsTransitioning()) ++fingersDuringTransitions;
    });
    AutoplayBot& bot = game.AddBot(2);
    ASSERT_TRUE(game.RunUntilQuit(60 * 180));

    ASSERT_EQ(bot.Results().size(), 2u);
    for (const AutoplayBot::Result& r : bot.Results()) {
        EXPECT_TRUE(r.finished);
        EXPECT_TRUE(r.throughWinScreen);
    }
    // A short river: the special reward of 50 times 5, then the basic 15.
    EXPECT_EQ(bot.Results()[0].coins, 250);
    EXPECT_EQ(bot.Results()[1].coins, 15);
    EXPECT_EQ(game.world.gameController->data.coins, 265);
    EXPECT_EQ(log.Count("[Obrik] showRewarded ad_rewarded_win_coin_multiply"), 1) << "one tap on the offer";
    EXPECT_EQ(fingersDuringTransitions, 0) << "a finger on the black overlay would never drive";
    // The transition loaded the level the index points at and brought the menu back.
    EXPECT_EQ(game.world.levelController->data.levelIndex, 2);
    EXPECT_EQ(game.world.levelController->currentLevel->Object().name, "First");
    EXPECT_TRUE(game.world.director->GetPanel<game::MainMenu>()->IsVisible());
    const std::vector<std::string> lines = game.OutLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("coins +250 (on through the win screen)"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], AutoplayBot::FormatResult(bot.Results()[1], 2));
}

TEST(AutoplayBot, ReloadsTheSameLevelOneSecondAfterACrash) {
    FixtureLevel rocky = FixtureLevel::Straight(60.0f);
    rocky.obstacles = {{0.0f, 0.0f, 20.0f}};
    BotGame game({Named(rocky, "Rocky")});
    AutoplayBot& bot = game.AddBot(2);
    double crashedAt = -1.0;
    std::vector<double> loads;
    engine::Subscription crashed =
        game.world.boat->OnCrashed.Subscribe([&] { crashedAt = game.world.engine.GetClock().TimeExact(); });
    engine::Subscription loaded = game.world.levelController->OnLevelLoaded.Subscribe(
        [&] { loads.push_back(game.world.engine.GetClock().TimeExact()); });
    ASSERT_TRUE(game.RunUntilQuit());

    ASSERT_EQ(bot.Results().size(), 2u);
    for (const AutoplayBot::Result& r : bot.Results()) {
        EXPECT_FALSE(r.finished);
        EXPECT_EQ(r.levelIndex, 0) << "a crash does not advance the level";
        EXPECT_FALSE(r.finishLineTime);
    }
    ASSERT_EQ(loads.size(), 3u); // the first load, the reload after the first crash, the one after the second
    EXPECT_GE(loads[2] - crashedAt, AutoplayBot::CRASH_WAIT);
    EXPECT_LT(loads[2] - crashedAt, AutoplayBot::CRASH_WAIT + 0.05);
    EXPECT_NE(game.OutLines()[0].find("crashed after"), std::string::npos);
}

// The game-over screen comes up a second after the crash, just as the bot reloads the level; it must not stay
// over the reloaded level, where it would keep the bot's finger off the river for good.
TEST(AutoplayBot, AnswersTheGameOverScreenWithAContinueWhileOneIsOfferedAndARestartOtherwise) {
    // A rock on the line past the continue threshold: every attempt crashes there once. A paid continue
    // brings the boat back past the rock it hit; without a ready ad the level is lost through restart and the
    // transition, which reloads it.
    struct Case {
        bool adsAvailable;
        bool finished;
        int continues;
    };
    for (const Case c : {Case{true, true, 1}, Case{false, false, 0}}) {
        SCOPED_TRACE(c.adsAvailable);
        FixtureLevel rocky = FixtureLevel::Straight(60.0f);
        rocky.obstacles = {{0.0f, 0.0f, 24.0f}};
        BotGame game({Named(rocky, "Rocky")}, true);
        game::ObrikStandInSettings settings;
        settings.adsAvailable = c.adsAvailable;
        game::Obrik::Install(std::make_unique<game::ObrikStandIn>(settings));
        AutoplayBot& bot = game.AddBot(2);
        testsupport::LogCapture log;
        ASSERT_TRUE(game.RunUntilQuit());
        ASSERT_EQ(bot.Results().size(), 2u);
        for (const AutoplayBot::Result& r : bot.Results()) {
            EXPECT_EQ(r.finished, c.finished);
            EXPECT_EQ(r.crashes, 1);
            EXPECT_EQ(r.continues, c.continues);
            EXPECT_EQ(r.throughGameOver, !c.finished);
            EXPECT_EQ(r.throughWinScreen, c.finished);
        }
        // Lost levels are tracked as failed by the over state; the reloads never started the level twice.
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "Level 1 failed"), c.finished ? 0 : 2) << log.Dump();
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "[Autoplay]"), 0) << log.Dump();
        const std::vector<std::string> lines = game.OutLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find(", 2 crashes, " + std::to_string(2 * c.continues) + " continues used"),
                  std::string::npos)
            << lines.back();
        EXPECT_NE(lines.back().find("(the start balance plus the rewards)"), std::string::npos)
            << lines.back();
    }
    game::Obrik::Reset();
}

TEST(AutoplayBot, AsksItsPolicyWhetherTheFingerIsDown) {
    BotGame game({Named(FixtureLevel::Straight(40.0f), "Short")});
    auto policy = std::make_unique<WaitThenHold>(game.world.engine.GetClock(), 2.0);
    WaitThenHold* waiting = policy.get();
    AutoplayBot& bot = game.AddBot(1, std::move(policy));
    game.world.Frames(90); // 1.5 s
    const float spawn = game.world.levelController->currentLevel->GetSpawnProgress();
    EXPECT_FLOAT_EQ(game.world.boat->progressOnPath, spawn) << "the policy kept the finger up";
    EXPECT_EQ(game.fingerDowns, 0);
    EXPECT_GT(waiting->asked, 80);
    ASSERT_TRUE(game.RunUntilQuit());
    ASSERT_EQ(bot.Results().size(), 1u);
    EXPECT_TRUE(bot.Results()[0].finished);
    EXPECT_GT(*bot.Results()[0].finishLineTime, 2.0);
    EXPECT_EQ(waiting->levelStarts, 1) << "the level loaded after the last one played is not played";
}

TEST(AutoplayBot, WithTheFingersFromAReplayItNeverTouches) {
    BotGame game({Named(FixtureLevel::Straight(40.0f), "Short")});
    game.AddBot(1, nullptr, true);
    game.world.Frames(300);
    EXPECT_EQ(game.fingerDowns, 0);
    EXPECT_FLOAT_EQ(game.world.boat->progressOnPath,
                    game.world.levelController->currentLevel->GetSpawnProgress());
}

TEST(AutoplayBot, ARunStoppedEarlyStillWritesItsTotal) {
    std::ostringstream out;
    {
        BotGame game({Named(FixtureLevel::Winding(), "First")});
        AutoplayBot& bot = game.AddBot(3);
        bot.out = &out;
        ASSERT_TRUE(game.world.RunUntil([&] { return bot.Results().size() == 1; }, 60 * 60));
    }
    EXPECT_NE(out.str().find("[Autoplay] total: 1 levels, 1 finished, 0 lost"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("(stopped after 1 of 3 levels)"), std::string::npos) << out.str();
}

TEST(AutoplayBot, SummaryLinesNameTheLevelTheOutcomeTheTimesAndTheCoins) {
    AutoplayBot::Result finished;
    finished.number = 1;
    finished.levelIndex = 0;
    finished.file = "levels/tutorial_01.json";
    finished.finished = true;
    finished.finishLineTime = 10.123;
    finished.time = 17.666;
    finished.coins = 25;
    AutoplayBot::Result crashed;
    crashed.number = 2;
    crashed.levelIndex = 1;
    crashed.file = "levels/tutorial_02.json";
    crashed.time = 4.5;
    EXPECT_EQ(
        AutoplayBot::FormatResult(finished, 2),
        "[Autoplay] level 1/2: index 0 levels/tutorial_01.json finished: 10.12 s to the finish line, 17.67 s "
        "with the lap, coins +25 (advanced by the bot; no transition yet)");
    EXPECT_EQ(
        AutoplayBot::FormatResult(crashed, 0),
        "[Autoplay] level 2: index 1 levels/tutorial_02.json crashed after 4.50 s, coins +0 (reloaded by the "
        "bot one second later)");
    AutoplayBot::Result continued = finished;
    continued.throughWinScreen = true;
    continued.reward = 25;
    continued.crashes = 2;
    continued.continues = 1;
    EXPECT_EQ(AutoplayBot::FormatResult(continued, 2),
              "[Autoplay] level 1/2: index 0 levels/tutorial_01.json finished: 10.12 s to the finish line, "
              "17.67 s with the lap, 2 crashes, 1 continued, coins +25 (on through the win screen)");
    crashed.throughGameOver = true;
    crashed.crashes = 1;
    EXPECT_EQ(AutoplayBot::FormatResult(crashed, 2),
              "[Autoplay] level 2/2: index 1 levels/tutorial_02.json crashed after 4.50 s, coins +0 (lost "
              "through the game-over screen)");
    EXPECT_EQ(AutoplayBot::FormatTotal({continued, crashed}, 2, false, 100, 125),
              "[Autoplay] total: 2 levels, 1 finished, 1 lost, 3 crashes, 1 continues used, 22.17 s "
              "simulated, coins +25; rewards paid 25, stored coins 125 (the start balance plus the rewards)");
    EXPECT_EQ(AutoplayBot::FormatTotal({continued}, 3, true, 0, 20),
              "[Autoplay] total: 1 levels, 1 finished, 0 lost, 2 crashes, 1 continues used, 17.67 s "
              "simulated, coins +25; rewards paid 25, stored coins 20 (expected 25) (stopped after 1 of 3 "
              "levels)");
    // A bot that shops expects the prices it paid to be gone from the store, and nothing more.
    const AutoplayBot::Shopping shopping{.unlocks = 1, .prices = 10};
    EXPECT_EQ(AutoplayBot::FormatTotal({continued}, 1, false, 0, 15, shopping),
              "[Autoplay] total: 1 levels, 1 finished, 0 lost, 2 crashes, 1 continues used, 17.67 s "
              "simulated, coins +25; rewards paid 25, unlocks bought 1 for 10 coins, stored coins 15 (the "
              "start balance plus the rewards minus the prices)");
    EXPECT_EQ(
        AutoplayBot::FormatTotal({continued}, 1, false, 0, 25, shopping),
        "[Autoplay] total: 1 levels, 1 finished, 0 lost, 2 crashes, 1 continues used, 17.67 s "
        "simulated, coins +25; rewards paid 25, unlocks bought 1 for 10 coins, stored coins 25 (expected "
        "15)");
}
