/*
 * Checks how a level list file turns into a LevelList, using real files written to a temporary
 * directory. Each test writes its list, and level files where it needs them, before it loads the
 * list by a path relative to that directory and compares the entries with the captured log. A bad
 * entry keeps its place as a missing one, while a malformed list comes back empty. One test goes
 * on to start a game with a gap in its main list.
 */
#include "game/level/LevelListFile.h"

#include "engine/core/SceneObject.h"
#include "game/campaign/LevelController.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelLayout.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using game::LevelFile;
using game::LevelListFile;
using testsupport::FixtureLevel;
using testsupport::GameFixture;
using testsupport::LogCapture;
using testsupport::TempDir;

namespace {

// Level files levels/<name>.json of straight rivers, named after the file.
void WriteLevels(const TempDir& dir, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const FixtureLevel fixture = FixtureLevel::Straight(30.0f);
        LevelFile level;
        level.name = name;
        level.river = fixture.river;
        level.finishCircle = fixture.finishCircle;
        // ASSERT_TRUE compiles only in a function that returns void, so this helper has to keep
        // that return type.
        ASSERT_TRUE(level.Save(dir / "levels" / (name + ".json"), name));
    }
}

void WriteList(const TempDir& dir, const std::string& file, const std::string& text) {
    // An existing directory is no error here, so this works with or without an earlier
    // WriteLevels.
    std::filesystem::create_directories(dir / "levels");
    TempDir::WriteFile(dir / "levels" / file, text);
}

// The level object carries the name of its level file, so this tells which entry the controller
// loaded.
std::string LoadedName(GameFixture& world) {
    game::LevelLayout* level = world.levelController->currentLevel;
    return level ? level->Object().name : "(none)";
}

} // namespace

TEST(LevelListFile, LoadsTheLevelsInListOrderUnderTheListsName) {
    TempDir dir;
    WriteLevels(dir, {"a", "b", "c"});
    // The order differs from the alphabetical one, so entries sorted by name would fail the checks
    // below.
    WriteList(dir, "main.json",
              R"({"version": 1, "name": "MainLevels", "levels": ["c.json", "a.json", "b.json"]})");
    LogCapture log;
    std::vector<std::string> files;
    const game::LevelList list = LevelListFile::Load(dir.Path(), "levels/main.json", &files);
    EXPECT_EQ(log.Lines().size(), 0u) << log.Dump();
    EXPECT_EQ(list.name, "MainLevels");
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.levels[0].Name(), "c");
    EXPECT_EQ(list.levels[2].Name(), "b");
    // The paths start at the root given to Load, with the list's own directory put before each
    // entry.
    EXPECT_EQ(files, (std::vector<std::string>{"levels/c.json", "levels/a.json", "levels/b.json"}));
}

TEST(LevelListFile, ANameThatDoesNotLoadIsAMissingEntryThatTheMainListSkips) {
    TempDir dir;
    WriteLevels(dir, {"a", "c"});
    WriteList(dir, "main.json",
              R"({"version": 1, "name": "MainLevels", "levels": ["a.json", "gone.json", "c.json"]})");
    LogCapture log;
    std::vector<std::string> files;
    const game::LevelList list = LevelListFile::Load(dir.Path(), "levels/main.json", &files);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_TRUE(list.IsPresent(0));
    EXPECT_FALSE(list.IsPresent(1));
    EXPECT_TRUE(list.IsPresent(2));
    // The missing entry has its path too, so indices into files match those of the list.
    EXPECT_EQ(files[1], "levels/gone.json");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << log.Dump();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "levels/gone.json: file not found"), 1);

    // In the game: reported at creation, and the level index that lands on it plays the next entry instead.
    log.Clear();
    GameFixture world;
    world.mainLevels = list;
    // The saved index 1 points at the gap. The offset goes from 0 to 1, in step with the move from
    // entry 1 to entry 2, "c".
    world.prefs.SetString("LEVEL_DATA", R"({"levelIndex":1,"offsetLevelIndex":0,"offsetVersion":0})");
    world.Start();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "MainLevels index 1 is null!!!"), 1) << log.Dump();
    EXPECT_EQ(LoadedName(world), "c");
    EXPECT_EQ(world.levelController->data.offsetLevelIndex, 1);
}

TEST(LevelListFile, EntriesThatAreNotPlainFileNamesAreMissingWithOneErrorEach) {
    TempDir dir;
    WriteLevels(dir, {"a"});
    WriteList(
        dir, "main.json",
        R"({"version": 1, "name": "MainLevels", "levels": ["a.json", "../a.json", "/etc/a.json", "", 7]})");
    LogCapture log;
    const game::LevelList list = LevelListFile::Load(dir.Path(), "levels/main.json");
    ASSERT_EQ(list.Count(), 5);
    EXPECT_TRUE(list.IsPresent(0));
    // Entries 1 to 4 are the bad ones, and they still count towards the five.
    for (int i = 1; i < 5; ++i) {
        EXPECT_FALSE(list.IsPresent(i));
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "levels/main.json: levels[" + std::to_string(i) + "]:"),
                  1)
            << log.Dump();
    }
    // With one error for each bad index, a total of four leaves no room for an error about a.json
    // or the list as a whole.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4);
}

TEST(LevelListFile, AMalformedListGivesOneErrorAndAnEmptyListNamedAfterTheFile) {
    struct Case {
        const char* what;
        const char* text; // null: no file
        const char* error;
    };
    for (const Case c :
         {Case{"no file", nullptr, "levels/main.json: file not found"},
          Case{"not JSON", "{", "levels/main.json: not valid JSON"},
          Case{"no version", R"({"levels": []})", "levels/main.json: version: missing"},
          Case{"no levels", R"({"version": 1})", "levels/main.json: levels:"},
          Case{"levels as text", R"({"version": 1, "levels": "a.json"})", "levels/main.json: levels:"}}) {
        SCOPED_TRACE(c.what);
        // A fresh directory for each case keeps a list written by an earlier one out of the way.
        TempDir dir;
        if (c.text) WriteList(dir, "main.json", c.text);
        LogCapture log;
        const game::LevelList list = LevelListFile::Load(dir.Path(), "levels/main.json");
        EXPECT_EQ(list.Count(), 0);
        // None of the texts gives a name, so it comes from main.json without its extension.
        EXPECT_EQ(list.name, "main");
        // The total is checked before the text, so a second error with other wording fails as
        // well.
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1) << log.Dump();
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.error), 1) << log.Dump();
    }
}
