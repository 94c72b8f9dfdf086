#include "game/level/LevelFile.h"

#include "engine/core/SceneObject.h"
#include "game/boat/BezierSpline.h"
#include "game/boat/Boat.h"
#include "game/level/LevelController.h"
#include "game/level/LevelLayout.h"
#include "game/level/LevelSource.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using game::LevelFile;
using testsupport::FixtureLevel;
using testsupport::GameFixture;
using testsupport::LogCapture;
using testsupport::TempDir;

namespace {

LevelFile WindingLevel() {
    const FixtureLevel fixture = FixtureLevel::Winding();
    LevelFile level;
    level.name = "winding";
    level.generator = {{"program", "levelgen"}, {"seed", 42}, {"params", {{"length", 60.0}}}};
    level.river = fixture.river;
    level.finishCircle = fixture.finishCircle;
    level.trackFrom = 0.25f;
    level.obstacles = nlohmann::json::array({{{"type", "Rock"}, {"at", 0.5}}});
    level.scenery = nlohmann::json::array({{{"type", 2}}});
    return level;
}

// Writes `text` as levels/<name> below `dir`.
void WriteLevel(const TempDir& dir, const std::string& name, const std::string& text) {
    std::filesystem::create_directories(dir / "levels");
    TempDir::WriteFile(dir / "levels" / name, text);
}

std::vector<std::string> ChildNames(const engine::SceneObject& object) {
    std::vector<std::string> names;
    for (const engine::SceneObject* child : object.Children())
        names.push_back(child->name);
    return names;
}

} // namespace

TEST(LevelFile, SaveThenLoadGivesTheSameLevel) {
    TempDir dir;
    const LevelFile level = WindingLevel();
    LogCapture log;
    ASSERT_TRUE(level.Save(dir / "levels" / "winding.json", "levels/winding.json"));
    const std::optional<LevelFile> loaded =
        LevelFile::Load(dir / "levels" / "winding.json", "levels/winding.json");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, level);
    EXPECT_EQ(log.Lines().size(), 0u) << log.Dump();
    // Saving what was loaded writes the same text again, so regenerated files diff cleanly.
    ASSERT_TRUE(loaded->Save(dir / "again.json", "again.json"));
    EXPECT_EQ(TempDir::ReadFile(dir / "again.json"), TempDir::ReadFile(dir / "levels" / "winding.json"));
}

TEST(LevelFile, TheTemplateBuildsTheTreeTheLevelLayoutExpects) {
    TempDir dir;
    const LevelFile level = WindingLevel();
    ASSERT_TRUE(level.Save(dir / "levels" / "winding.json", "levels/winding.json"));
    GameFixture world;
    world.mainLevels.levels = {LevelFile::LoadTemplate(dir.Path(), "levels/winding.json")};
    world.Start();

    game::LevelLayout* layout = world.levelController->currentLevel;
    ASSERT_NE(layout, nullptr);
    const engine::SceneObject& root = layout->Object();
    EXPECT_EQ(root.name, "winding");
    EXPECT_EQ(ChildNames(root),
              (std::vector<std::string>{"Trash", "Start", "Finish", "FinishCircle", "Visual", "River"}));
    EXPECT_EQ(root.GetComponent<game::LevelSource>()->file, "levels/winding.json");
    EXPECT_EQ(layout->path, root.Find("River")->GetComponent<game::BezierSpline>());
    // The finish path's parent is the finish-circle marker, which will also hold the bin.
    EXPECT_EQ(layout->finishPath, root.Find("FinishCircle/Circle")->GetComponent<game::BezierSpline>());
    EXPECT_FLOAT_EQ(layout->trackFrom, 0.25f);

    game::BezierSpline expected;
    expected.FromJson(level.river);
    ASSERT_EQ(layout->path->ControlPointCount(), expected.ControlPointCount());
    for (int i = 0; i < expected.ControlPointCount(); ++i)
        EXPECT_EQ(layout->path->GetControlPoint(i), expected.GetControlPoint(i)) << "point " << i;
    EXPECT_TRUE(layout->finishPath->Loop());

    // Set up and played: markers placed, trash scattered, the boat on the river at the spawn point.
    EXPECT_EQ(layout->length, std::nearbyint(layout->path->GetAccurateDistance()));
    EXPECT_GT(world.LiveTrashCount(), 0);
    EXPECT_EQ(world.boat->path, layout->path);
    EXPECT_FLOAT_EQ(world.boat->progressOnPath, layout->GetSpawnProgress());
}

TEST(LevelFile, EachMalformedFileLogsOneErrorNamingTheFileAndTheMemberAndIsMissing) {
    using Edit = std::function<void(nlohmann::json&)>;
    struct Case {
        const char* what;
        Edit edit;
        const char* error; // the start of the one error line
    };
    const std::vector<Case> cases = {
        {"no version", [](auto& j) { j.erase("version"); }, "levels/bad.json: version: missing"},
        {"a later version", [](auto& j) { j["version"] = 2; }, "levels/bad.json: version: expected 1, got 2"},
        {"no name", [](auto& j) { j.erase("name"); }, "levels/bad.json: name:"},
        {"a number for the name", [](auto& j) { j["name"] = 5; }, "levels/bad.json: name:"},
        {"a path for the name", [](auto& j) { j["name"] = "a/b"; }, "levels/bad.json: name:"},
        {"no generator", [](auto& j) { j.erase("generator"); }, "levels/bad.json: generator:"},
        {"a list for the generator", [](auto& j) { j["generator"] = nlohmann::json::array(); },
         "levels/bad.json: generator:"},
        {"a negative seed", [](auto& j) { j["generator"]["seed"] = -1; }, "levels/bad.json: generator.seed:"},
        {"no river", [](auto& j) { j.erase("river"); }, "levels/bad.json: river: missing"},
        {"a river that is text", [](auto& j) { j["river"] = "x"; }, "levels/bad.json: river:"},
        {"a point of two numbers",
         [](auto& j) {
             j["river"]["points"][2] = {1, 2};
         },
         "levels/bad.json: river.points[2]:"},
        {"a point of words",
         [](auto& j) {
             j["river"]["points"][0] = {"a", 0, 0};
         },
         "levels/bad.json: river.points[0]:"},
        {"no whole curve",
         [](auto& j) {
             auto& points = j["river"]["points"];
             points = nlohmann::json::array({points[0], points[1], points[2]});
         },
         "levels/bad.json: river.points:"},
        {"a mode too few", [](auto& j) { j["river"]["modes"].erase(0); }, "levels/bad.json: river.modes:"},
        {"an unknown mode", [](auto& j) { j["river"]["modes"][1] = 7; }, "levels/bad.json: river.modes[1]:"},
        {"a closed river", [](auto& j) { j["river"]["loop"] = true; }, "levels/bad.json: river.loop:"},
        {"no finish circle", [](auto& j) { j.erase("finishCircle"); },
         "levels/bad.json: finishCircle: missing"},
        {"an open finish circle", [](auto& j) { j["finishCircle"]["loop"] = false; },
         "levels/bad.json: finishCircle.loop:"},
        {"a finish circle point of words", [](auto& j) { j["finishCircle"]["points"][4] = "x"; },
         "levels/bad.json: finishCircle.points[4]:"},
        {"trackFrom past the end", [](auto& j) { j["trackFrom"] = 1.5; }, "levels/bad.json: trackFrom:"},
        {"trackFrom as text", [](auto& j) { j["trackFrom"] = "0"; }, "levels/bad.json: trackFrom:"},
        {"obstacles as an object", [](auto& j) { j["obstacles"] = nlohmann::json::object(); },
         "levels/bad.json: obstacles:"},
        {"scenery as text", [](auto& j) { j["scenery"] = "trees"; }, "levels/bad.json: scenery:"},
        {"riverLayers as a number", [](auto& j) { j["riverLayers"] = 3; }, "levels/bad.json: riverLayers:"},
    };
    const nlohmann::json valid = WindingLevel().ToJson();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        nlohmann::json broken = valid;
        c.edit(broken);
        WriteLevel(dir, "bad.json", broken.dump(2));
        LogCapture log;
        const engine::Template level = LevelFile::LoadTemplate(dir.Path(), "levels/bad.json");
        EXPECT_FALSE(level.IsValid());
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1) << log.Dump();
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.error), 1) << log.Dump();
        EXPECT_EQ(log.Lines().front().text.rfind(c.error, 0), 0u) << log.Dump();
    }
}

TEST(LevelFile, AFileThatIsMissingOrNotAnObjectLogsOneErrorNamingIt) {
    struct Case {
        const char* what;
        const char* text; // null: no file at all
        const char* error;
    };
    for (const Case c : {Case{"no file", nullptr, "levels/bad.json: file not found"},
                         Case{"not JSON", "{\"version\": 1,", "levels/bad.json: not valid JSON"},
                         Case{"a list", "[1, 2]", "levels/bad.json: expected a JSON object"},
                         Case{"empty", "", "levels/bad.json: not valid JSON"}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        if (c.text) WriteLevel(dir, "bad.json", c.text);
        LogCapture log;
        EXPECT_FALSE(LevelFile::LoadTemplate(dir.Path(), "levels/bad.json").IsValid());
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1) << log.Dump();
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.error), 1) << log.Dump();
    }
}

TEST(LevelFile, CommentsAreAllowedAndUnknownMembersOnlyWarn) {
    TempDir dir;
    nlohmann::json level = WindingLevel().ToJson();
    level["riverWidth"] = 3;
    WriteLevel(dir, "commented.json", "// A hand-made level.\n" + level.dump(2));
    LogCapture log;
    const std::optional<LevelFile> loaded =
        LevelFile::Load(dir / "levels" / "commented.json", "levels/commented.json");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(
        log.Count(engine::LogLevel::Warning, "levels/commented.json: riverWidth: unknown member, ignored"),
        1);
}

TEST(LevelFile, AHandMadeLevelNeedsOnlyTheRequiredMembers) {
    TempDir dir;
    const FixtureLevel fixture = FixtureLevel::Straight(30.0f);
    const nlohmann::json level = {{"version", 1},
                                  {"name", "handmade"},
                                  {"generator", nlohmann::json::object()},
                                  {"river", fixture.river},
                                  {"finishCircle", fixture.finishCircle}};
    WriteLevel(dir, "handmade.json", level.dump());
    LogCapture log;
    const std::optional<LevelFile> loaded =
        LevelFile::Load(dir / "levels" / "handmade.json", "levels/handmade.json");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(log.Lines().size(), 0u) << log.Dump();
    EXPECT_FLOAT_EQ(loaded->trackFrom, 0.0f);
    EXPECT_TRUE(loaded->obstacles.is_array() && loaded->obstacles.empty());
}
