// The real game scene, started the way the executable starts it (GameApp, headless, a fresh save folder).
#include "game/scenes/GameScene.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Keyboard.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/PointerRouter.h"
#include "game/boat/Boat.h"
#include "game/boat/BoatAudio.h"
#include "game/boat/BoatInput.h"
#include "game/boat/BoatTuning.h"
#include "game/boat/BoatVisual.h"
#include "game/boat/BoatVisualData.h"
#include "game/campaign/LevelController.h"
#include "game/core/StaticHelper.h"
#include "game/customize/UnlockSystem.h"
#include "game/level/LevelLayout.h"
#include "game/level/LevelSource.h"
#include "game/level/TrashSettings.h"
#include "game/path/BezierSpline.h"
#include "game/services/Obrik.h"
#include "game/startup/GameApp.h"
#include "game/ui/ObrikAdOverlay.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StdoutCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using game::GameApp;
using game::LaunchOptions;
using game::StaticHelper;
using testsupport::LogCapture;
using testsupport::StdoutCapture;
using testsupport::TempDir;

namespace {

const std::filesystem::path DATA = std::filesystem::path(RIVERSWEEP_SOURCE_DIR) / "data";

// Only the headless flag and the two folders are set; everything else keeps its default, and each
// test adds what it needs.
LaunchOptions Headless(const std::filesystem::path& saveDir) {
    LaunchOptions options;
    options.headless = true;
    options.saveDir = saveDir.string();
    options.dataDir = DATA.string();
    return options;
}

// The store keeps each record as JSON text inside the JSON file, hence the two parses. Both have
// exceptions turned off. An unreadable file or an absent key gives a JSON null, and indexing that
// null by a field name gives null again, so a comparison with a number fails instead of throwing.
nlohmann::json StoredRecord(const std::filesystem::path& saveDir, const char* key) {
    const nlohmann::json prefs =
        nlohmann::json::parse(TempDir::ReadFile(saveDir / "prefs.json"), nullptr, false);
    if (prefs.is_discarded() || !prefs.contains("entries") || !prefs["entries"].contains(key)) return nullptr;
    return nlohmann::json::parse(prefs["entries"][key].get<std::string>(), nullptr, false);
}

// The lines of the log that tell what happened to the levels, in order.
std::vector<std::string> LevelEvents(const LogCapture& log) {
    std::vector<std::string> events;
    for (const engine::LogLine& line : log.Lines())
        if (line.text.find("[Levels]") != std::string::npos ||
            line.text.find("[ObrikTracker]") != std::string::npos ||
            line.text.find("Boat crashed") != std::string::npos)
            events.push_back(line.text);
    return events;
}

// The exit code stays -1 when Start() fails, because Run() is then not called.
struct RunOutput {
    int exitCode = -1;
    std::string out;
    std::vector<std::string> levelEvents;
    std::vector<std::string> log;
};

// The log and stdout captures are made before the game and outlive it, so lines written while the
// game is being destroyed are collected too. The options are taken by value because they are moved
// into the game.
RunOutput RunToTheEnd(LaunchOptions options) {
    RunOutput result;
    LogCapture log;
    StdoutCapture out;
    {
        GameApp app(std::move(options));
        if (app.Start()) result.exitCode = app.Run();
    }
    result.out = out.Text();
    result.levelEvents = LevelEvents(log);
    for (const engine::LogLine& line : log.Lines())
        result.log.push_back(line.text);
    return result;
}

// The needle may stand anywhere within a line, but it cannot span two lines.
bool Contains(const std::vector<std::string>& lines, const std::string& needle) {
    for (const std::string& line : lines)
        if (line.find(needle) != std::string::npos) return true;
    return false;
}

} // namespace

// The tuning and the trash settings are loaded again from the same files and compared with the
// running scene, so changing the numbers in the data does not break this test.
TEST(GameScene, AHeadlessStartLoadsTheFirstLevelAndSpawnsTheTunedBoatOnIt) {
    TempDir save;
    LogCapture log;
    GameApp app(Headless(save.Path()));
    ASSERT_TRUE(app.Start());
    for (int i = 0; i < 600; ++i)
        app.Frame();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
    EXPECT_EQ(log.Count("[Levels] </color>Level tutorial_01 setup."), 1) << log.Dump();
    EXPECT_EQ(log.Count("Level tutorial_01 loaded at level index 0; boat spawned"), 1) << log.Dump();

    game::LevelController* levels = StaticHelper::levelController;
    game::Boat* boat = StaticHelper::boat;
    ASSERT_NE(levels, nullptr);
    ASSERT_NE(boat, nullptr);
    ASSERT_NE(levels->currentLevel, nullptr);
    EXPECT_EQ(levels->currentLevel->Object().GetComponent<game::LevelSource>()->file,
              "levels/tutorial_01.json");
    EXPECT_EQ(boat->path, levels->currentLevel->path);
    // No finger touches the screen during the 600 frames, so the boat must still stand at its
    // spawn point.
    EXPECT_FLOAT_EQ(boat->progressOnPath, levels->currentLevel->GetSpawnProgress());

    // The boat as the data files describe it.
    const game::BoatTuning tuning = game::BoatTuning::Load(DATA / game::GameScene::BOAT_TUNING_FILE, "boat");
    EXPECT_FLOAT_EQ(boat->maxSpeed, tuning.maxSpeed);
    EXPECT_FLOAT_EQ(boat->deceleration, tuning.deceleration);
    EXPECT_FLOAT_EQ(boat->pitchAmount, tuning.pitchAmount);
    const auto* hull = boat->Object().GetComponent<engine::CapsuleCollider>();
    ASSERT_NE(hull, nullptr);
    // The tuning gives the hull's full width while the capsule takes a radius, hence the half: a
    // width of 3 makes a radius of 1.5.
    EXPECT_FLOAT_EQ(hull->height, tuning.hullLength);
    EXPECT_FLOAT_EQ(hull->radius, tuning.hullWidth / 2.0f);
    EXPECT_NE(boat->Object().GetComponent<game::BoatInput>(), nullptr);
    ASSERT_NE(boat->boatVisual, nullptr);
    // Dressed in the starter skin, with its sounds.
    EXPECT_EQ(boat->boatVisual->boatVisual, boat->Object().Find("BoatVisual/boat_tug"));
    ASSERT_NE(boat->Object().GetComponent<game::BoatAudio>(), nullptr);
    ASSERT_NE(boat->Object().GetComponent<game::BoatAudio>()->visualData, nullptr);
    EXPECT_EQ(boat->Object().GetComponent<game::BoatAudio>()->visualData->name, "tug");
    EXPECT_EQ(boat->boatVFX, boat->Object().Find("Wake"));

    const game::TrashSettings trash = game::TrashSettings::Load(DATA / game::GameScene::TRASH_FILE, "trash");
    EXPECT_FLOAT_EQ(levels->trashDensity, trash.trashDensity);
    // The sizes must match before the loop, which uses one index for both lists.
    ASSERT_EQ(levels->trashPrefabs.size(), trash.kinds.size());
    for (std::size_t i = 0; i < trash.kinds.size(); ++i)
        EXPECT_EQ(levels->trashPrefabs[i].Name(), trash.kinds[i].name);
    EXPECT_EQ(levels->tutorialLevels.name, "TutorialLevels");
    EXPECT_EQ(levels->mainLevels.name, "MainLevels");
}

// Runner sets the unlock system up before any other component runs: the shipped skins in their pages, the
// starter owned and worn; the selection put on the real boat swaps its model; the next start finds it again.
TEST(GameScene, TheUnlockSystemIsSetUpAtStartAndDressesTheRealBoat) {
    // Both starts share this folder, and the second must read from it what the first one stored.
    TempDir save;
    {
        LogCapture log;
        GameApp app(Headless(save.Path()));
        ASSERT_TRUE(app.Start());
        // The game scene is not there from the first frame, so frames run until the boat exists,
        // 600 at most; the extra frame after it lets the new scene update once.
        ASSERT_TRUE(app.GetEngine().RunUntil([] { return StaticHelper::boat != nullptr; }, 600));
        app.Frame();
        game::UnlockSystem* unlocks = StaticHelper::unlockSystem;
        ASSERT_NE(unlocks, nullptr);
        EXPECT_EQ(log.Count("GetStoredData: [UnlockSystem]: { selected(tug), unlocks([\"tug\"])}"), 1)
            << log.Dump();
        ASSERT_EQ(unlocks->pages.size(), 2u);
        // The lookup holds as many items as the first page alone, so the second page adds no names
        // to it.
        EXPECT_EQ(unlocks->pages[0].items.size(), 9u);
        EXPECT_EQ(unlocks->itemLookup.size(), 9u);
        EXPECT_EQ(unlocks->GetSelectedItem()->name, "tug");

        unlocks->SetItemUnlocked("duck", true);
        unlocks->SetItemSelected("duck", true);
        game::BoatVisual& visual = *StaticHelper::boat->boatVisual;
        // The position is taken before the swap to show that the new model is placed where the
        // boat is and not at the scene's origin.
        const glm::vec3 at = StaticHelper::boat->GetTransform().Position();
        visual.ApplyVisual(*unlocks->GetSelectedItem());
        EXPECT_EQ(visual.boatVisual->name, "boat_duck");
        EXPECT_LT(glm::distance(visual.boatVisual->transform.Position(), at), 1e-4f);
        app.Frame();
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
    }
    // This capture is separate from the first start's, so the count of one below belongs to the
    // second start alone. The unlocks are expected in the order they were made, the starter first.
    LogCapture log;
    GameApp again(Headless(save.Path()));
    ASSERT_TRUE(again.Start());
    ASSERT_TRUE(again.GetEngine().RunUntil([] { return StaticHelper::unlockSystem != nullptr; }, 600));
    again.Frame();
    EXPECT_EQ(log.Count("GetStoredData: [UnlockSystem]: { selected(duck), unlocks([\"tug\",\"duck\"])}"), 1)
        << log.Dump();
    EXPECT_EQ(StaticHelper::unlockSystem->GetSelectedItem()->name, "duck");
}

TEST(GameScene, TheScreenshotKeyWritesIntoTheSaveFoldersScreenshots) {
    TempDir save;
    LogCapture log;
    GameApp app(Headless(save.Path()));
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(app.GetEngine().RunUntil([&] { return StaticHelper::boat != nullptr; }, 600));
    app.GetEngine().GetSystem<engine::Keyboard>()->Press('z');
    app.Frame();
    app.Frame();
    // The text ends at "Screenshot_", so the test fixes the folder and the start of the file name
    // and leaves the rest of the name open.
    EXPECT_EQ(log.Count("Took screenshot: " + (save.Path() / "screenshots" / "Screenshot_").string()), 1)
        << log.Dump();
}

TEST(GameScene, TheBotPlaysAWholeLevelFromTheSpawnToTheFinishLap) {
    TempDir save;
    LaunchOptions options = Headless(save.Path());
    options.autoplay = true;
    options.levels = 1;
    LogCapture log;
    StdoutCapture out;
    bool sawTheCircle = false;
    int exitCode = -1;
    {
        GameApp app(options);
        ASSERT_TRUE(app.Start());
        // The limit of 3600 frames turns a bot that gets stuck into a failed assertion instead of
        // an endless test. A normal run leaves the loop earlier, when the bot asks to quit.
        for (int frame = 0; frame < 60 * 60 && !app.GetEngine().QuitRequested(); ++frame) {
            app.Frame();
            // The flag is sampled after every frame because the lap is over by the time the run
            // ends. The boat pointer is tested first, since there is no boat before the game scene
            // has opened.
            if (StaticHelper::boat && StaticHelper::boat->isOnFinishCircle) sawTheCircle = true;
        }
        ASSERT_TRUE(app.GetEngine().QuitRequested()) << "the bot quits after its level";
        // The quit has already been requested when Run() is called; it is called here for the exit
        // status a normal run would return.
        exitCode = app.Run();
    }
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(sawTheCircle);
    EXPECT_NE(out.Text().find("[Autoplay] level 1/1: index 0 levels/tutorial_01.json finished: "),
              std::string::npos)
        << out.Text();
    EXPECT_NE(out.Text().find("[Autoplay] total: 1 levels, 1 finished, 0 lost"), std::string::npos)
        << out.Text();
    // The tracker counts levels from 1 while the index counts from 0: the level at index 0 is
    // logged as "Level 1", and the stored index after it is 1.
    EXPECT_EQ(log.Count("[ObrikTracker] </color>Level 1 started."), 1);
    EXPECT_EQ(log.Count("[ObrikTracker] </color>Level 1 completed with score 0."), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
    // The save folder keeps the advanced index, and the bot loaded the next level before quitting.
    EXPECT_EQ(StoredRecord(save.Path(), "LEVEL_DATA")["levelIndex"], 1);
    EXPECT_EQ(log.Count("Level tutorial_02 loaded at level index 1"), 1);
}

TEST(GameScene, TheFinishLineStoresTheNextLevelIndexBeforeTheLap) {
    TempDir save;
    LaunchOptions options = Headless(save.Path());
    options.autoplay = true;
    options.levels = 1;
    LogCapture log;
    StdoutCapture out;
    GameApp app(options);
    ASSERT_TRUE(app.Start());
    bool finished = false;
    // The loop stops after the first frame in which the boat has finished, so the checks after it
    // see the disk and the boat as that very frame left them.
    for (int frame = 0; frame < 60 * 60 && !finished; ++frame) {
        app.Frame();
        finished = StaticHelper::boat && StaticHelper::boat->finished;
        // Before the finish the stored index must not be 1 yet. A save that has no level record so
        // far reads as null, which also passes.
        if (!finished && StaticHelper::boat) {
            EXPECT_NE(StoredRecord(save.Path(), "LEVEL_DATA")["levelIndex"], 1) << "frame " << frame;
        }
    }
    ASSERT_TRUE(finished);
    // Neither the lap's start nor its end has been flagged, which shows that the index below was
    // stored at the line and not after the circle.
    EXPECT_FALSE(StaticHelper::boat->isOnFinishCircle);
    EXPECT_FALSE(StaticHelper::boat->completedFinishCircle);
    EXPECT_EQ(StoredRecord(save.Path(), "LEVEL_DATA")["levelIndex"], 1)
        << "stored on disk in the finish frame";
    EXPECT_FLOAT_EQ(StoredRecord(save.Path(), "GAMECONTROLLER_DATA_KEY")["trashFill"].get<float>(), 0.25f);
    EXPECT_EQ(out.Text().find("[Autoplay] level"), std::string::npos) << "the level is not over yet";
}

// Two runs with separate save folders are compared through their stored files, level events and
// printed text. A third run with an empty recording shows that the comparison depends on the
// recorded fingers.
TEST(GameScene, ARecordedBotRunReplaysToTheSameRecordsAndLevelEvents) {
    TempDir files;
    TempDir recordedSave;
    TempDir replayedSave;
    const std::filesystem::path recording = files / "run.jsonl";

    LaunchOptions recordOptions = Headless(recordedSave.Path());
    recordOptions.autoplay = true;
    recordOptions.levels = 2;
    recordOptions.seed = 11;
    recordOptions.recordFile = recording.string();
    const RunOutput recorded = RunToTheEnd(recordOptions);
    ASSERT_EQ(recorded.exitCode, 0);

    // No seed is set here on purpose: the replay has to take 11 from the recording, which the
    // startup line checked below confirms. Autoplay stays on so that the bot still counts and
    // reports the levels, while the fingers come from the file.
    LaunchOptions replayOptions = Headless(replayedSave.Path());
    replayOptions.autoplay = true;
    replayOptions.levels = 2;
    replayOptions.replayFile = recording.string();
    const RunOutput replayed = RunToTheEnd(replayOptions);
    ASSERT_EQ(replayed.exitCode, 0);
    EXPECT_TRUE(Contains(replayed.log, "[Autoplay] Fingers come from the replay"));
    EXPECT_TRUE(Contains(replayed.log, "[Startup] Replay seed 11"));

    // The files are compared as whole texts, so a difference in any stored value, or even in the
    // order of the tracking lines, fails the test.
    EXPECT_EQ(TempDir::ReadFile(replayedSave / "prefs.json"), TempDir::ReadFile(recordedSave / "prefs.json"));
    EXPECT_EQ(TempDir::ReadFile(replayedSave / "tracking.jsonl"),
              TempDir::ReadFile(recordedSave / "tracking.jsonl"));
    EXPECT_EQ(replayed.levelEvents, recorded.levelEvents);
    EXPECT_EQ(replayed.out, recorded.out);
    EXPECT_EQ(StoredRecord(replayedSave.Path(), "LEVEL_DATA")["levelIndex"], 2);
    // Two empty lists would also be equal, so a least number of events makes sure there was
    // something to compare.
    EXPECT_GE(recorded.levelEvents.size(), 6u);

    // Control: the same run with a recording of no fingers finishes nothing, so the fingers came from the
    // file.
    TempDir idleSave;
    // The recording is a single header line with the version and the seed, and no finger lines
    // follow it.
    TempDir::WriteFile(files / "idle.jsonl", "{\"version\":1,\"seed\":11}\n");
    LaunchOptions idleOptions = Headless(idleSave.Path());
    idleOptions.autoplay = true;
    idleOptions.levels = 2;
    // Without fingers no level is finished, so the bot does not reach its two levels and the frame
    // limit has to end the run.
    idleOptions.frames = 3000;
    idleOptions.replayFile = (files / "idle.jsonl").string();
    const RunOutput idle = RunToTheEnd(idleOptions);
    EXPECT_EQ(StoredRecord(idleSave.Path(), "LEVEL_DATA")["levelIndex"], 0);
    EXPECT_FALSE(Contains(idle.levelEvents, "completed"));
}

TEST(GameScene, AnEmptyDataFolderReportsEachMissingFileAndEndsWithAFailure) {
    TempDir save;
    TempDir empty;
    LaunchOptions options = Headless(save.Path());
    // This replaces the real data folder set by Headless(), so every file the scene asks for is
    // absent.
    options.dataDir = empty.Path().string();
    options.autoplay = true;
    options.levels = 1;
    options.frames = 3000; // a guard only: the bot gives up long before
    const RunOutput run = RunToTheEnd(options);
    EXPECT_EQ(run.exitCode, GameApp::EXIT_NO_LEVEL);
    EXPECT_TRUE(Contains(run.log, "No level could be played: the level lists in "));
    for (const char* file : {"tuning/boat.json: file not found", "tuning/trash.json: file not found",
                             "levels/tutorial.json: file not found", "levels/main.json: file not found"})
        EXPECT_TRUE(Contains(run.log, file)) << file;
    EXPECT_TRUE(Contains(run.log, "No level to load"));
    // Nothing to play: the bot says so and the game quits instead of waiting for ever.
    EXPECT_TRUE(Contains(run.log, "[Autoplay] No level to play for 120 frames"));
    EXPECT_NE(
        run.out.find("[Autoplay] total: 0 levels, 0 finished, 0 lost, 0 crashes, 0 continues used, 0.00 s "
                     "simulated, coins +0; rewards paid 0, stored coins 0 (the start balance plus the "
                     "rewards) (stopped after 0 of 1 levels)"),
        std::string::npos)
        << run.out;
    EXPECT_TRUE(Contains(run.log, "in scene 'GameScene'"));
    // The absence of this line proves that the bot ended the run and not the frame limit.
    EXPECT_FALSE(Contains(run.log, "Stopped after 3000 frames"));
}

TEST(GameScene, OnlyAWindowedGameShowsAdsOnTheOverlay) {
    for (const bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "windowed");
        TempDir save;
        LaunchOptions options = Headless(save.Path());
        options.headless = headless;
        {
            // The scene's own systems; no window is needed to build it.
            engine::Engine engine(true);
            // The two systems are installed before the scene is loaded, since the test builds the
            // scene on a bare engine without GameApp.
            engine::TweenManager::Install(engine);
            engine::PointerRouter::Install(engine);
            engine.RegisterScene(game::GameScene::NAME,
                                 [&](engine::Scene& scene) { game::GameScene::Build(scene, options); });
            ASSERT_TRUE(engine.LoadSceneNow(game::GameScene::NAME));
            auto* overlay = engine.FindFirst<game::ObrikAdOverlay>();
            // One line covers both passes: headless expects no overlay, windowed expects one. The
            // presenter is compared with the same pointer, so in the headless pass it must be
            // null.
            EXPECT_EQ(overlay != nullptr, !headless);
            EXPECT_EQ(game::Obrik::StandIn().GetPresenter(), overlay);
            engine.Shutdown();
        }
        // StaticHelper and Obrik hold static state that outlives the engine. Both are emptied
        // after the engine has gone, so the second pass does not start with the first one's scene
        // objects or presenter.
        StaticHelper::Clear();
        game::Obrik::Reset();
    }
}

TEST(GameScene, ShowAdRequestsTheAdAsTheGameSceneOpensAndHeadlessAnswersFromTheFlags) {
    TempDir save;
    LaunchOptions options = Headless(save.Path());
    options.showAdPlace = "ad_rewarded_revive_2";
    // With no overlay in a headless run, this flag decides the ad's outcome: false gives the
    // "declined" looked for in the log.
    options.adOutcomeEarned = false;
    options.frames = 200;
    const RunOutput run = RunToTheEnd(options);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(Contains(run.log, "[Startup] --show-ad: requesting ad_rewarded_revive_2"));
    EXPECT_TRUE(Contains(run.log, "[Obrik] showRewarded ad_rewarded_revive_2 -> declined"));
}

namespace {

// Plays the bot until the boat has passed the finish line, and returns the save file of that moment, as a
// kill right after the finish frame would leave it.
std::string SaveFileAtTheFinishLine(const std::filesystem::path& saveDir) {
    LaunchOptions options = Headless(saveDir);
    options.autoplay = true;
    options.seed = 3;
    GameApp app(options);
    // EXPECT is used because the function returns a value, and ASSERT can only be used in
    // functions that return void.
    EXPECT_TRUE(app.Start());
    for (int frame = 0; frame < 60 * 60 && !(StaticHelper::boat && StaticHelper::boat->finished); ++frame)
        app.Frame();
    EXPECT_TRUE(StaticHelper::boat && StaticHelper::boat->finished);
    // The file is read while the game is still alive, so nothing that is saved during its shutdown
    // can be in the returned text.
    return TempDir::ReadFile(saveDir / "prefs.json");
}

// The default of -1 stands for a record without a coins field. The record itself must exist,
// because value() throws on a JSON null.
int StoredCoins(const std::filesystem::path& saveDir) {
    return StoredRecord(saveDir, "GAMECONTROLLER_DATA_KEY").value("coins", -1);
}

} // namespace

// A completed level is stored with its reward owed; a game stopped before the win screen pays it at the next
// start, once.
TEST(GameScene, AKillBetweenTheFinishLineAndTheWinScreenLosesNoReward) {
    TempDir played;
    const std::string atFinish = SaveFileAtTheFinishLine(played.Path());
    const nlohmann::json owed = nlohmann::json::parse(
        nlohmann::json::parse(atFinish)["entries"]["GAMECONTROLLER_DATA_KEY"].get<std::string>());
    // The reward must be above zero, or the later check that it was paid would also pass with
    // nothing paid. The coins are still 0 here, so the reward is owed and not yet added.
    ASSERT_GT(owed["unpaidReward"].get<int>(), 0) << owed.dump();
    EXPECT_EQ(owed["coins"], 0);

    TempDir killed;
    // The saved text goes into a fresh folder, because the first game went on to shut down in its
    // own and may have changed the file there.
    TempDir::WriteFile(killed / "prefs.json", atFinish);
    // The first start pays and the second must not. With a reward of 20, the coins are 20 after
    // both starts; a second payment would make them 40. The log line about the debt is likewise
    // expected only at start 0.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        LogCapture log;
        {
            LaunchOptions options = Headless(killed.Path());
            options.frames = 200; // past the loading scene
            GameApp app(options);
            ASSERT_TRUE(app.Start());
            EXPECT_EQ(app.Run(), 0);
        }
        EXPECT_EQ(StoredCoins(killed.Path()), owed["unpaidReward"].get<int>());
        EXPECT_EQ(StoredRecord(killed.Path(), "GAMECONTROLLER_DATA_KEY")["unpaidReward"], 0);
        EXPECT_EQ(StoredRecord(killed.Path(), "LEVEL_DATA")["levelIndex"], 1);
        EXPECT_EQ(log.Count("coins owed for the level completed before the game last stopped"),
                  start == 0 ? 1 : 0)
            << log.Dump();
    }
}

// This is the uninterrupted counterpart of the test above, with the same seed: the reward is paid
// during the run, and the debt is back to zero in the stored record.
TEST(GameScene, TheWinScreenPaysTheOwedRewardAndOwesNothingAfter) {
    TempDir save;
    LaunchOptions options = Headless(save.Path());
    options.autoplay = true;
    options.levels = 1;
    options.seed = 3;
    const RunOutput run = RunToTheEnd(options);
    ASSERT_EQ(run.exitCode, 0);
    const nlohmann::json stored = StoredRecord(save.Path(), "GAMECONTROLLER_DATA_KEY");
    EXPECT_GT(stored["coins"].get<int>(), 0) << stored.dump();
    EXPECT_EQ(stored["unpaidReward"], 0) << stored.dump();
}

TEST(GameScene, CoinsAndTheLevelIndexSaturateAtTheIntegerLimit) {
    TempDir save;
    // The save starts 5 coins below the limit with 23 owed. The plain sum would be 2147483665,
    // which is 18 more than an int can hold, so the stored coins must stop at 2147483647.
    const int most = std::numeric_limits<int>::max();
    TempDir::WriteFile(
        save / "prefs.json",
        nlohmann::json{
            {"version", 1},
            {"entries",
             {{"GAMECONTROLLER_DATA_KEY",
               nlohmann::json{{"coins", most - 5}, {"trashFill", 0.0}, {"unpaidReward", 23}}.dump()},
              {"LEVEL_DATA", nlohmann::json{{"levelIndex", most}}.dump()}}}}
            .dump());
    LaunchOptions options = Headless(save.Path());
    options.autoplay = true;
    options.levels = 1;
    options.autoplayPolicy = "obstacles";
    // The run may take 5400 frames at most. The exit status is not checked, because this test is
    // about the stored numbers and not about whether the bot wins.
    options.frames = 60 * 90;
    const RunOutput run = RunToTheEnd(options);
    EXPECT_EQ(StoredCoins(save.Path()), most);
    // The level's number (index plus one) stays an integer too.
    EXPECT_EQ(StoredRecord(save.Path(), "LEVEL_DATA")["levelIndex"], most - 1);
    EXPECT_TRUE(Contains(run.log, "levelIndex 2147483647 is past the last level number; playing 2147483646"));
    EXPECT_TRUE(Contains(run.log, "loaded at level index 2147483646")) << run.out;
}

// Two games on one save folder would each overwrite the other's progress: the second is refused.
TEST(GameScene, ASecondGameOnTheSameSaveFolderIsRefusedCleanly) {
    TempDir save;
    LogCapture log;
    LaunchOptions options = Headless(save.Path());
    options.frames = 10;
    GameApp first(options);
    ASSERT_TRUE(first.Start());
    // The first game runs a frame before the second is built and stays alive through the block, so
    // the folder is in use at that time.
    first.Frame();
    {
        GameApp second(Headless(save.Path()));
        EXPECT_FALSE(second.Start());
        // Start() only says that it failed; the reason is read from the status afterwards, and it
        // must be the folder in use and not some other failure.
        EXPECT_EQ(second.StartFailureStatus(), GameApp::EXIT_FOLDER_IN_USE);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "is in use: another game is running on it"), 1)
        << log.Dump();
    // The refused game has been destroyed by now. The first one must still run and end with 0, so
    // the refusal did not disturb it.
    first.Frame();
    EXPECT_EQ(first.Run(), 0);
}

// Progress that cannot be saved is an error at exit and a non-zero status, never a quiet success.
TEST(GameScene, ProgressThatCannotBeSavedEndsTheRunWithAnError) {
    TempDir save;
    LaunchOptions options = Headless(save.Path());
    options.frames = 200; // past the loading scene, into the game scene that saves
    LogCapture log;
    GameApp app(options);
    ASSERT_TRUE(app.Start());
    // The store's file becomes a folder: every save fails, even for a privileged user.
    std::filesystem::create_directory(save / "prefs.json");
    EXPECT_EQ(app.Run(), GameApp::EXIT_UNSAVED);
    // The error is expected once, however many saves failed during the run.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Progress of this run was not saved"), 1) << log.Dump();
}
