/*
 * Runs LevelController in small generated worlds and checks which level it picks, what it stores
 * and what it reports. The usual path is to fill the tutorial and main lists, put a JSON record
 * under LEVEL_DATA, start the world, then compare the loaded level's name, the stored text, the
 * captured log and the recorded events. A generated level's name gives its list and position, so
 * the name alone proves which entry was chosen. Order matters: lists and record have to be in
 * place before the first frame, because that frame does the load, and recorders that should see it
 * are attached between Build and that frame.
 */
#include "game/campaign/LevelController.h"

#include "engine/core/SceneObject.h"
#include "game/boat/Boat.h"
#include "game/level/Effects.h"
#include "game/level/LevelLayout.h"
#include "game/services/PersistentData.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using game::LevelController;
using testsupport::EventRecorder;
using testsupport::FixtureLevel;
using testsupport::GameFixture;

namespace {

// Written out instead of using LevelController::DATA_KEY. The round-trip test saves under DATA_KEY
// and reads under this text, so a changed key, which would orphan stored progress, fails there.
constexpr const char* KEY = "LEVEL_DATA";
// Has to follow the controller's wording, markup included. If the two drift apart, the check that
// expects one match fails, but the check that expects none would still pass.
constexpr const char* SUCCESS = "<color=orange>[Levels] </color>Level check passed successfully.";

// The name is set before MakeTemplate so that it ends up on the instantiated object, where
// LoadedName reads it.
engine::Template Level(const std::string& name) {
    FixtureLevel level = FixtureLevel::Straight(20.0f);
    level.name = name;
    return level.MakeTemplate();
}

// Names present entries "<prefix><index>"; a '-' in `pattern` marks a missing entry, anything else a level.
std::vector<engine::Template> Levels(const std::string& prefix, const std::string& pattern) {
    std::vector<engine::Template> out;
    // Missing entries use up an index too: "xxx-x" gives Main0, Main1, Main2, an empty template
    // and Main4, so the number in a name is the position in the list.
    for (std::size_t i = 0; i < pattern.size(); ++i)
        out.push_back(pattern[i] == '-' ? engine::Template() : Level(prefix + std::to_string(i)));
    return out;
}

// Stored text is compared as a whole, so field order and the lack of spaces count. Record(3, 1)
// gives {"levelIndex":3,"offsetLevelIndex":1,"offsetVersion":0}.
std::string Record(int levelIndex, int offset, int version = 0) {
    return "{\"levelIndex\":" + std::to_string(levelIndex) +
           ",\"offsetLevelIndex\":" + std::to_string(offset) +
           ",\"offsetVersion\":" + std::to_string(version) + "}";
}

// Gives a placeholder name when no level is loaded, so that a failed load shows up as a readable
// mismatch and not as a null dereference.
std::string LoadedName(GameFixture& world) {
    LevelController& controller = *world.levelController;
    return controller.currentLevel ? controller.currentLevel->Object().name : std::string("(none)");
}

// Replaces both lists whole, so an empty pattern really means an empty list. Call it before the
// first frame, which already picks a level from them.
void Lists(GameFixture& world, const std::string& tutorials, const std::string& mains) {
    world.trashPrefabs.clear();
    world.tutorialLevels.levels = Levels("Tutorial", tutorials);
    world.mainLevels.levels = Levels("Main", mains);
}

} // namespace

TEST(LevelController, WithNoStoredRecordTheFirstLevelIsLoadedAndStored) {
    struct Case {
        const char* tutorials;
        const char* expected;
    };
    // With two tutorials index 0 is a tutorial. With none, the same index 0 goes straight to the
    // main list.
    for (const Case c : {Case{"xx", "Tutorial0"}, Case{"", "Main0"}}) {
        SCOPED_TRACE(c.expected);
        GameFixture world;
        Lists(world, c.tutorials, "xxx");
        world.Start();
        EXPECT_EQ(LoadedName(world), c.expected);
        EXPECT_EQ(world.levelController->data.levelIndex, 0);
        EXPECT_EQ(world.prefs.GetString(KEY), Record(0, 0));
        // The level sits below the controller and the boat is on its river.
        EXPECT_EQ(world.levelController->currentLevel->Object().Parent(), &world.levelController->Object());
        EXPECT_EQ(world.boat->path, world.levelController->currentLevel->path);
    }
}

TEST(LevelController, TutorialsComeOnceThenTheMainListRepeats) {
    GameFixture world;
    Lists(world, "xx", "xxxxx");
    world.Start();
    // Indexes 0 and 1 are the tutorials. After them the main entry is (index - 2) % 5, so index 6
    // gives Main4 and index 7 wraps to Main0 without passing the tutorials again.
    const std::vector<std::string> expected = {"Tutorial0", "Tutorial1", "Main0", "Main1", "Main2",
                                               "Main3",     "Main4",     "Main0", "Main1"};
    for (int index = 0; index < static_cast<int>(expected.size()); ++index) {
        SCOPED_TRACE("level index " + std::to_string(index));
        world.levelController->data.levelIndex = index;
        world.levelController->LoadLevelFromIndex();
        // Gives the replaced level a frame to leave the hierarchy before the children are counted.
        world.Frames(1);
        EXPECT_EQ(LoadedName(world), expected[static_cast<std::size_t>(index)]);
        EXPECT_EQ(world.levelController->data.offsetLevelIndex, 0);
        // Only the current level is left below the controller.
        EXPECT_EQ(world.levelController->Object().Children().size(), 1u);
    }
}

TEST(LevelController, TheStoredIndexPicksTheLevelAtStartUp) {
    GameFixture world;
    Lists(world, "xx", "xxxxx");
    // 7 less the two tutorials is 5, and 5 % 5 is 0, hence Main0. The version 3 is there to show
    // that a field the choice does not depend on survives the load.
    world.prefs.SetString(KEY, Record(7, 0, 3));
    world.Start();
    EXPECT_EQ(LoadedName(world), "Main0");
    // offsetVersion is kept with the record.
    EXPECT_EQ(world.prefs.GetString(KEY), Record(7, 0, 3));
}

TEST(LevelController, AMissingMainEntryIsSkippedAndTheSkipRemembered) {
    GameFixture world;
    Lists(world, "", "xxx-x");
    world.prefs.SetString(KEY, Record(3, 0));
    testsupport::LogCapture log;
    world.Start();
    // One message in total, although both the list check and the search for a playable entry come
    // across the same gap.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "MainLevels index 3 is null!!!"), 1);
    EXPECT_EQ(LoadedName(world), "Main4");
    // Entry 3 is missing, so the search moves one on to entry 4 and keeps that step as the offset,
    // while levelIndex itself stays 3.
    EXPECT_EQ(world.levelController->data.offsetLevelIndex, 1);
    EXPECT_EQ(world.prefs.GetString(KEY), Record(3, 1));

    // Completion advances and stores the index but loads nothing; the load is a separate call. The
    // kept offset now matters: (4 + 1) % 5 is 0, so Main0 follows. Without it index 4 would play
    // Main4 a second time.
    world.levelController->GameController_OnLevelCompleted();
    EXPECT_EQ(world.prefs.GetString(KEY), Record(4, 1));
    world.levelController->LoadLevelFromData();
    world.Frames(1);
    EXPECT_EQ(LoadedName(world), "Main0");
    EXPECT_EQ(world.prefs.GetString(KEY), Record(4, 1));
}

TEST(LevelController, TheListCheckReportsEveryMissingEntryOrSucceedsOnce) {
    {
        testsupport::LogCapture log;
        GameFixture world;
        Lists(world, "xx", "xxx");
        world.Start();
        // Further frames show that the check runs once and is not repeated every frame.
        world.Frames(5);
        EXPECT_EQ(log.Count(SUCCESS), 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    }
    {
        testsupport::LogCapture log;
        GameFixture world;
        Lists(world, "x-", "-x-");
        world.Start();
        EXPECT_EQ(log.Count(SUCCESS), 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "TutorialLevels index 1 is null!!!"), 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "MainLevels index 0 is null!!!"), 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "MainLevels index 2 is null!!!"), 1);
        EXPECT_FALSE(world.levelController->CheckNullLevelList(world.levelController->mainLevels));
        // An empty list has no missing entry, so it passes this check. Having nothing to play is
        // reported when a level is loaded.
        EXPECT_TRUE(world.levelController->CheckNullLevelList(game::LevelList("Empty")));
    }
}

TEST(LevelController, ALevelLoadRaisesResetSpawnDrivingFinishedSpawnThenLoaded) {
    GameFixture world;
    Lists(world, "", "xx");
    // Build stops short of the first frame, so the recorders below are attached before anything is
    // loaded.
    world.Build();
    EventRecorder events;
    events.Record(world.boat->OnReset, "OnReset");
    events.Record(world.boat->OnSpawn, "OnSpawn");
    events.Record(world.boat->OnUpdatedDriving, "OnUpdatedDriving");
    events.Record(world.boat->OnFinishedSpawn, "OnFinishedSpawn");
    events.Record(world.levelController->OnLevelLoaded, "OnLevelLoaded");
    const std::vector<std::string> order = {"OnReset", "OnSpawn", "OnUpdatedDriving", "OnFinishedSpawn",
                                            "OnLevelLoaded"};
    world.Frames(1);
    EXPECT_EQ(events.Entries(), order);

    // A later exchange unloads the old level (and the effects) first.
    events.Clear();
    // Stands in for an effect left over from the old level; the exchange has to clear it away.
    world.effects->Object().CreateChild("Explosion");
    engine::SceneObject* old = &world.levelController->currentLevel->Object();
    world.levelController->GameController_OnLevelCompleted();
    world.levelController->LoadLevelFromData();
    // No frame has run since the load was requested, so the whole sequence is raised inside the
    // call itself.
    EXPECT_EQ(events.Entries(), order);
    EXPECT_TRUE(old->IsDestroyed());
    world.Frames(1);
    EXPECT_EQ(world.CountObjects("Explosion"), 0);
    EXPECT_EQ(LoadedName(world), "Main1");
}

TEST(LevelController, AnIndexOfMinusOneKeepsThePlacedLevelAndLoadsNothing) {
    GameFixture world;
    Lists(world, "", "xx");
    world.prefs.SetString(KEY, Record(-1, 0));
    // The gap between Build and the first frame is where a level can be placed for the controller
    // to take up as currentLevel.
    world.Build();
    EventRecorder events;
    events.Record(world.boat->OnSpawn, "OnSpawn");
    // A level placed below the controller, as while authoring.
    Level("Placed").Instantiate(world.levelController->Object());
    world.Frames(1);
    EXPECT_EQ(LoadedName(world), "Placed");
    EXPECT_EQ(events.Count("OnSpawn"), 0);
    EXPECT_EQ(world.prefs.GetString(KEY), Record(-1, 0));
}

TEST(LevelController, TheRecordReadsBackAsStoredAndPrintsAsThreeLines) {
    LevelController::Data data;
    data.levelIndex = 12;
    data.offsetLevelIndex = 2;
    data.offsetVersion = 5;
    // The printed label is offsetNewLevelIndex although the JSON field is offsetLevelIndex, and
    // the twelve spaces before the second and third lines are part of the text.
    EXPECT_EQ(data.ToString(),
              "levelIndex: 12\n            offsetNewLevelIndex: 2\n            offsetVersion: 5");
    engine::Prefs prefs;
    game::PersistentData::SetStore(&prefs);
    game::PersistentData::SaveJsonData(data, LevelController::DATA_KEY);
    EXPECT_EQ(prefs.GetString(KEY), Record(12, 2, 5));
    const auto back = game::PersistentData::LoadJsonData<LevelController::Data>(LevelController::DATA_KEY);
    EXPECT_EQ(back.ToString(), data.ToString());
    // The store is global and points at the local prefs, so it has to be let go before they go out
    // of scope. The checks above are EXPECTs, which do not return early and skip this.
    game::PersistentData::SetStore(nullptr);
}

// Once the tutorials are done the main list is searched for a present entry; with none the search never
// ended. Now nothing is loaded, with one error, and the stored record stays as it was.
TEST(LevelController, WithNoMainLevelToPlayNothingIsLoadedAndTheRecordIsKept) {
    struct Case {
        const char* what;
        const char* mains;
        int levelIndex; // stored, past the single tutorial
    };
    for (const Case c : {Case{"empty main list", "", 1}, Case{"only missing entries", "---", 4}}) {
        SCOPED_TRACE(c.what);
        GameFixture world;
        Lists(world, "x", c.mains);
        const int index = c.levelIndex;
        // Offset 2 and version 1 are not the defaults, so a record reset or rewritten by the
        // failed load would differ from the text kept in before.
        world.prefs.SetString(KEY, Record(index, 2, 1));
        const std::string before = world.prefs.GetString(KEY);
        world.Build();
        EventRecorder events;
        events.Record(world.boat->OnSpawn, "OnSpawn");
        events.Record(world.levelController->OnLevelLoaded, "OnLevelLoaded");
        testsupport::LogCapture log;
        // Three frames with one error expected: a load that failed is not tried again each frame.
        world.Frames(3);
        EXPECT_EQ(
            log.Count(engine::LogLevel::Error, "No level to load for level index " + std::to_string(index)),
            1)
            << log.Dump();
        EXPECT_EQ(world.levelController->currentLevel, nullptr);
        EXPECT_EQ(world.boat->path, nullptr);
        EXPECT_TRUE(events.Entries().empty());
        EXPECT_EQ(world.prefs.GetString(KEY), before);
    }
}

// A missing tutorial entry is reported once, and nothing is loaded in its place.
TEST(LevelController, AMissingTutorialEntryLoadsNothingAndKeepsTheRecord) {
    GameFixture world;
    Lists(world, "x-", "xx");
    world.prefs.SetString(KEY, Record(1, 0));
    world.Build();
    EventRecorder events;
    events.Record(world.boat->OnSpawn, "OnSpawn");
    testsupport::LogCapture log;
    world.Frames(2);
    // This wording belongs to the load; the list check words the same gap as "is null!!!", so the
    // two are counted apart.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "TutorialLevels index 1 is missing"), 1) << log.Dump();
    EXPECT_EQ(world.levelController->currentLevel, nullptr);
    EXPECT_EQ(events.Count("OnSpawn"), 0);
    EXPECT_EQ(world.prefs.GetString(KEY), Record(1, 0));
    // The next index plays on.
    world.levelController->GameController_OnLevelCompleted();
    // The missing tutorial still counts towards the length of its list: index 2 less two tutorials
    // is main entry 0.
    world.levelController->LoadLevelFromData();
    EXPECT_EQ(LoadedName(world), "Main0");
}

// A hand-edited record could hold any index; a negative one indexed before the tutorial list.
TEST(LevelController, ANegativeIndexOtherThanMinusOneLoadsNothing) {
    GameFixture world;
    Lists(world, "xx", "xx");
    world.prefs.SetString(KEY, Record(-5, 0));
    testsupport::LogCapture log;
    world.Start();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "level index -5 is negative"), 1);
    EXPECT_EQ(world.levelController->currentLevel, nullptr);
    EXPECT_EQ(world.prefs.GetString(KEY), Record(-5, 0));
}

TEST(LevelController, ATemplateWithoutALevelLayoutIsReportedAndNotPlayed) {
    GameFixture world;
    world.trashPrefabs.clear();
    // The entry is present and named, so it is not a gap in the list; its builder adds nothing,
    // and the lack of a layout shows only on the object made from it.
    world.mainLevels.levels = {engine::Template("Bare", [](engine::SceneObject&) {})};
    testsupport::LogCapture log;
    world.Start();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Level Bare has no LevelLayout"), 1);
    EXPECT_EQ(world.levelController->currentLevel, nullptr);
    EXPECT_EQ(world.boat->path, nullptr);
    EXPECT_EQ(world.CountObjects("Bare"), 0);
}

TEST(LevelController, EveryDrivingStepReachesTheCurrentLevel) {
    GameFixture world;
    Lists(world, "", "x");
    world.Start();
    // The strong acceleration gets the boat moving within a few steps, so the last check can tell
    // real progress from a boat still at its spawn point.
    world.boat->maxSpeed = 5.0f;
    world.boat->acceleration = 100.0f;
    world.boat->accelerating = true;
    world.Steps(4);
    // Equal only if the latest step was passed on too; a level told of some steps but not the last
    // would lag behind the boat.
    EXPECT_FLOAT_EQ(world.levelController->currentLevel->trackTo, world.boat->progressOnPath);
    EXPECT_GT(world.boat->progressOnPath, world.levelController->currentLevel->GetSpawnProgress());
}
