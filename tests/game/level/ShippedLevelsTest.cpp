// The level files the game ships with (data/levels/), through the game's own loaders.
#include "engine/core/SceneObject.h"
#include "game/boat/Boat.h"
#include "game/boat/BoatTuning.h"
#include "game/campaign/LevelController.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelLayout.h"
#include "game/level/LevelListFile.h"
#include "game/level/LevelSource.h"
#include "game/level/TrashSettings.h"
#include "game/scenes/GameScene.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using game::GameScene;
using testsupport::GameFixture;
using testsupport::LogCapture;

namespace {

// The file names used in the lists and returned by LevelFiles() are relative to this folder.
const std::filesystem::path DATA = std::filesystem::path(RIVERSWEEP_SOURCE_DIR) / "data";

// The lists sit in the same folder as the levels. A further list file must be named here too, or
// LevelFiles() would return it as a level.
bool IsListFile(const std::string& file) {
    return file == "levels/tutorial.json" || file == "levels/main.json";
}

// Every level file in data/levels/, as paths below the data folder, sorted.
std::vector<std::string> LevelFiles() {
    std::vector<std::string> files;
    // Reads this one folder without descending, so a level put in a subfolder is not found.
    for (const auto& entry : std::filesystem::directory_iterator(DATA / "levels")) {
        const std::string file = "levels/" + entry.path().filename().string();
        if (entry.path().extension() == ".json" && !IsListFile(file)) files.push_back(file);
    }
    // The directory iterator gives no guaranteed order, and the list test compares this result
    // element by element with a sorted vector.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

// A generated level carries the seed and parameters it was made from; a hand-made one has an empty
// generator block, which levelgen keeps in its list.
TEST(ShippedLevels, EveryLevelFileLoadsWithoutAMessageAndEachGeneratedOneCarriesItsSeed) {
    const std::vector<std::string> files = LevelFiles();
    // Without a minimum, an empty folder would let the loop below pass with nothing checked.
    ASSERT_GE(files.size(), 11u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        // A new capture for each file, so a message counts only against the file that caused it.
        LogCapture log;
        const std::optional<game::LevelFile> level = game::LevelFile::Load(DATA / file, file);
        ASSERT_TRUE(level);
        EXPECT_EQ(log.Lines().size(), 0u) << log.Dump();
        // The name stored inside the level must equal its file name without the extension.
        EXPECT_EQ(level->name + ".json", std::filesystem::path(file).filename().string());
        if (level->generator.empty()) continue;
        EXPECT_TRUE(level->generator.contains("seed"));
        EXPECT_TRUE(level->generator.contains("params"));
    }
}

TEST(ShippedLevels, TheListsAreCompleteAndNameEveryLevelFileOnce) {
    LogCapture log;
    std::vector<std::string> tutorialFiles;
    std::vector<std::string> mainFiles;
    const game::LevelList tutorials =
        game::LevelListFile::Load(DATA, GameScene::TUTORIAL_LIST_FILE, &tutorialFiles);
    const game::LevelList mains = game::LevelListFile::Load(DATA, GameScene::MAIN_LIST_FILE, &mainFiles);
    EXPECT_EQ(log.Lines().size(), 0u) << log.Dump();
    EXPECT_EQ(tutorials.name, "TutorialLevels");
    EXPECT_EQ(mains.name, "MainLevels");
    EXPECT_GE(tutorials.Count(), 3);
    EXPECT_GE(mains.Count(), 8);
    // Entry i of the list and element i of the file vector belong together, which lets a failure
    // print the file that is not present.
    for (int i = 0; i < tutorials.Count(); ++i)
        EXPECT_TRUE(tutorials.IsPresent(i)) << tutorialFiles[static_cast<std::size_t>(i)];
    for (int i = 0; i < mains.Count(); ++i)
        EXPECT_TRUE(mains.IsPresent(i)) << mainFiles[static_cast<std::size_t>(i)];

    std::vector<std::string> listed = tutorialFiles;
    listed.insert(listed.end(), mainFiles.begin(), mainFiles.end());
    std::sort(listed.begin(), listed.end());
    // Comparing sorted vectors rather than sets also catches duplicates: files a, b against a
    // listing of a, a, b differ in length and fail.
    EXPECT_EQ(listed, LevelFiles()) << "every level file is listed exactly once";
}

TEST(ShippedLevels, EveryLevelSetsUpInTheGameWithTheSpawnBeforeTheFinish) {
    std::vector<std::string> tutorialFiles;
    std::vector<std::string> mainFiles;
    GameFixture world;
    // Level lists, trash templates and density are all set before Start(), so the world starts
    // with the shipped data already in place.
    world.tutorialLevels = game::LevelListFile::Load(DATA, GameScene::TUTORIAL_LIST_FILE, &tutorialFiles);
    world.mainLevels = game::LevelListFile::Load(DATA, GameScene::MAIN_LIST_FILE, &mainFiles);
    const game::TrashSettings trash =
        game::TrashSettings::Load(DATA / GameScene::TRASH_FILE, GameScene::TRASH_FILE);
    world.trashPrefabs = trash.MakeTemplates();
    world.trashDensity = trash.trashDensity;
    // The level index runs across both lists, tutorials first: with three tutorials, index 3 is
    // the first main level. Joining the vectors in the same order lets the loaded file be checked
    // against files[index].
    std::vector<std::string> files = tutorialFiles;
    files.insert(files.end(), mainFiles.begin(), mainFiles.end());
    const game::BoatTuning tuning = game::BoatTuning::Load(DATA / GameScene::BOAT_TUNING_FILE, "boat");

    // Opened after the data files are read, so it collects only what starting the world and
    // setting up the levels logs.
    LogCapture log;
    world.Start();
    for (std::size_t index = 0; index < files.size(); ++index) {
        SCOPED_TRACE(files[index]);
        world.levelController->data.levelIndex = static_cast<int>(index);
        world.levelController->LoadLevelFromIndex();
        world.Frames(1);
        game::LevelLayout* level = world.levelController->currentLevel;
        // The lines below dereference the level, so a failed load has to end the test here.
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->Object().GetComponent<game::LevelSource>()->file, files[index]);
        EXPECT_LT(level->GetSpawnProgress(), level->GetNormalizedFinishDistance());
        EXPECT_GT(world.LiveTrashCount(), 0);
        // Compares pointers: after each switch the boat must follow the new level's path, not one
        // from the level before.
        EXPECT_EQ(world.boat->path, level->path);
        // Seconds between the start and finish distances at constant top speed, leaving out the
        // time to accelerate. With a maxSpeed of 8, the tutorial window of 10 to 20 s means 80 to
        // 160 units, so changing the boat's tuning can fail this without a level being edited.
        const float driving =
            (level->length - game::LevelLayout::START_DISTANCE - game::LevelLayout::FINISH_DISTANCE) /
            tuning.maxSpeed;
        if (index < tutorialFiles.size()) {
            // Tutorials: 10 to 20 s of driving at top speed.
            EXPECT_GE(driving, 10.0f);
            EXPECT_LE(driving, 20.0f);
        } else {
            // Main levels are bounded by path length in units, so the boat's speed plays no part.
            EXPECT_GE(level->length, 100.0f);
            EXPECT_LE(level->length, 380.0f);
        }
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << log.Dump();
}
