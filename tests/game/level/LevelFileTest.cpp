/*
 * Checks how a level file is saved, loaded and turned into a template that the game can play. Most
 * tests start from the same full level, convert it to JSON, damage one member, write the text into
 * a temporary folder and load it while the log is captured. Two grades of failure are kept apart.
 * A fault in the file's frame, such as its river or version, rejects the whole level, while a
 * fault in one obstacle, scenery slot, river layer or lesson drops just that part. Either way
 * exactly one error line must name the file and the member.
 */
#include "game/level/LevelFile.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/boat/Boat.h"
#include "game/campaign/LevelController.h"
#include "game/level/LevelLayout.h"
#include "game/level/LevelSource.h"
#include "game/level/Obstacle.h"
#include "game/level/Tutorial.h"
#include "game/path/BezierSpline.h"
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

// Fills in the optional members as well, so a round trip that lost one of them would show. The
// tests for bad entries rely on its shape: they edit entry 0 of an array, so the first obstacle
// must have an animation step and the first scenery slot a piece.
LevelFile WindingLevel() {
    const FixtureLevel fixture = FixtureLevel::Winding();
    LevelFile level;
    level.name = "winding";
    level.generator = {{"program", "levelgen"}, {"seed", 42}, {"params", {{"length", 60.0}}}};
    level.river = fixture.river;
    level.finishCircle = fixture.finishCircle;
    level.trackFrom = 0.25f;
    game::ObstacleParams bar;
    bar.type = "rotating_bar";
    bar.offset = 1.1f;
    bar.rotation = 30.0f;
    bar.delay = 0.35f;
    bar.anims = std::vector<game::AnimEntry>{
        {game::AnimAction::LocalRotate, 2.7f, {0, 360, 0}, engine::Ease::Linear}};
    game::ObstacleParams rock;
    rock.type = "rock";
    rock.offset = -1.9f;
    rock.scale = 0.8f;
    level.obstacles = {{0.42f, bar}, {0.7f, rock}};
    // The two slots differ on purpose: one names its piece and is not randomized, the other has no
    // pieces and is. Both forms therefore pass through saving and loading.
    level.scenery = {{game::EnvironmentModule::TYPE::Medium, 0.3f, -9.5f, 15.0f, {"jetty"}, false},
                     {game::EnvironmentModule::TYPE::Tree, 0.55f, 7.0f, 0.0f, {}, true}};
    level.riverLayers = {{"Water", 2.4f, 0.0f, "DirtWater"}, {"Banks", 3.9f, -0.04f, "Sand"}};
    level.lessonStopAt = 0.3;
    return level;
}

// Writes `text` as levels/<name> below `dir`.
void WriteLevel(const TempDir& dir, const std::string& name, const std::string& text) {
    // Creating the folder is harmless when it exists already. It has to come before the write,
    // because opening a file for writing does not create its parent folders.
    std::filesystem::create_directories(dir / "levels");
    TempDir::WriteFile(dir / "levels" / name, text);
}

// Keeps the order of the children, so comparing the result with a list checks the order as well as
// the names.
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
    // The first path says where to write, the second is the name used for the file in messages.
    // The levels folder has not been made by this test, so Save has to create it.
    ASSERT_TRUE(level.Save(dir / "levels" / "winding.json", "levels/winding.json"));
    const std::optional<LevelFile> loaded =
        LevelFile::Load(dir / "levels" / "winding.json", "levels/winding.json");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, level);
    // A file written by Save must load without even a warning. A member that Save writes but Load
    // does not know would be reported here as unknown.
    EXPECT_EQ(log.Lines().size(), 0u) << log.Dump();
    // Saving what was loaded writes the same text again, so regenerated files diff cleanly.
    ASSERT_TRUE(loaded->Save(dir / "again.json", "again.json"));
    EXPECT_EQ(TempDir::ReadFile(dir / "again.json"), TempDir::ReadFile(dir / "levels" / "winding.json"));
}

// Takes a level all the way from disk into a running game, then compares the built objects with
// the data they came from. It covers both the shape of the tree and the references that the layout
// holds into it.
TEST(LevelFile, TheTemplateBuildsTheTreeTheLevelLayoutExpects) {
    TempDir dir;
    const LevelFile level = WindingLevel();
    ASSERT_TRUE(level.Save(dir / "levels" / "winding.json", "levels/winding.json"));
    GameFixture world;
    // LoadTemplate gets the root folder and the path relative to it. That relative path is also
    // what LevelSource must report below.
    world.mainLevels.levels = {LevelFile::LoadTemplate(dir.Path(), "levels/winding.json")};
    world.Start();

    game::LevelLayout* layout = world.levelController->currentLevel;
    ASSERT_NE(layout, nullptr);
    const engine::SceneObject& root = layout->Object();
    EXPECT_EQ(root.name, "winding");
    // The whole list is compared, so an extra, absent or reordered child fails. Tutorial,
    // Obstacles and Scenery are here because this level has a lesson, obstacles and scenery.
    EXPECT_EQ(ChildNames(root),
              (std::vector<std::string>{"Trash", "Start", "Finish", "FinishCircle", "Visual", "River",
                                        "Tutorial", "Obstacles", "Scenery"}));
    // The lesson's stopAt of 0.3 is a double in the level file and ends up as the float
    // stopAtProgress of the Tutorial component.
    EXPECT_FLOAT_EQ(root.Find("Tutorial")->GetComponent<game::Tutorial>()->stopAtProgress, 0.3f);
    EXPECT_EQ(root.GetComponent<game::LevelSource>()->file, "levels/winding.json");
    EXPECT_EQ(layout->path, root.Find("River")->GetComponent<game::BezierSpline>());
    // The finish path's parent is the finish-circle marker, which also holds the bin in a dressed level.
    EXPECT_EQ(layout->finishPath, root.Find("FinishCircle/Circle")->GetComponent<game::BezierSpline>());
    EXPECT_FLOAT_EQ(layout->trackFrom, 0.25f);

    // A second spline is read straight from the same river JSON and serves as the reference. Its
    // points must match exactly, so building the level may not move or resample them.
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

// Uses a straight river 60 units long, so that a place given as a fraction can be checked against
// plain coordinates. One obstacle stands beside the boat's line and one on it, which tests both
// passing and crashing.
TEST(LevelFile, ObstaclesAndSceneryStandWhereTheFileSaysAndTheBoatCrashesOnTheOneOnItsLine) {
    LevelFile level;
    level.name = "gauntlet";
    const FixtureLevel fixture = FixtureLevel::Straight(60.0f);
    level.river = fixture.river;
    level.finishCircle = fixture.finishCircle;
    game::ObstacleParams buoy;
    buoy.type = "buoy";
    buoy.offset = 1.6f; // beside the line, clear of the hull
    game::ObstacleParams rock;
    rock.type = "rock";
    level.obstacles = {{0.25f, buoy}, {0.5f, rock}};
    level.scenery = {{game::EnvironmentModule::TYPE::Small, 0.4f, -8.0f, 0.0f, {"bush"}, true}};
    TempDir dir;
    ASSERT_TRUE(level.Save(dir / "levels" / "gauntlet.json", "levels/gauntlet.json"));

    GameFixture world;
    world.trashPrefabs.clear();
    world.mainLevels.levels = {LevelFile::LoadTemplate(dir.Path(), "levels/gauntlet.json")};
    world.Start();
    game::LevelLayout* layout = world.levelController->currentLevel;
    ASSERT_NE(layout, nullptr);
    const engine::SceneObject* holder = layout->Object().Find("Obstacles");
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->Children().size(), 2u);
    // The river runs along +Z from the origin, so its right is +X.
    const struct {
        const char* type;
        glm::vec3 at;
    } expected[] = {{"buoy", {1.6f, 0.0f, 15.0f}}, {"rock", {0.0f, 0.0f, 30.0f}}};
    for (std::size_t i = 0; i < 2; ++i) {
        const engine::SceneObject& obstacle = *holder->Children()[i];
        SCOPED_TRACE(obstacle.name);
        EXPECT_EQ(obstacle.name, expected[i].type);
        EXPECT_NE(obstacle.GetComponent<game::Obstacle>(), nullptr);
        const glm::vec3 position = obstacle.transform.Position();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(position[axis], expected[i].at[axis], 1e-3f) << "axis " << axis;
        std::vector<engine::Collider*> colliders;
        obstacle.GetComponentsInChildren(colliders);
        ASSERT_FALSE(colliders.empty());
        // The tag is checked on the object that holds the collider, since colliders may sit on
        // children of the obstacle and not on its root.
        for (const engine::Collider* collider : colliders)
            EXPECT_EQ(collider->Object().tag, "Obstacle");
    }
    const engine::SceneObject* scenery = layout->Object().Find("Scenery");
    ASSERT_NE(scenery, nullptr);
    ASSERT_EQ(scenery->Children().size(), 1u);
    EXPECT_NE(scenery->Children()[0]->GetComponent<game::EnvironmentModule>(), nullptr);
    // The slot at 0.4 of 60 units stands at z = 24, and its offset of -8 puts it on the left bank
    // side at x = -8.
    EXPECT_NEAR(scenery->Children()[0]->transform.Position().x, -8.0f, 1e-3f);
    EXPECT_NEAR(scenery->Children()[0]->transform.Position().z, 24.0f, 1e-3f);

    // Held down the whole way: past the buoy, into the rock.
    world.boat->accelerating = true;
    // Ends at the crash, or at 0.6 if the boat gets past the rock at 0.5. The step limit keeps a
    // boat that never moves from hanging the test.
    for (int i = 0; i < 3000 && world.boat->alive && world.boat->progressOnPath < 0.6f; ++i)
        world.Steps(1);
    EXPECT_FALSE(world.boat->alive);
    EXPECT_EQ(world.boat->lastHitObstacle, holder->Children()[1]);
    // The tolerance is 1.5 units of the 60 unit river, or 0.025 in progress, because the hull
    // touches the rock before the boat's own position reaches it.
    EXPECT_NEAR(world.boat->progressOnPath, 0.5f, 1.5f / 60.0f);
}

// These faults leave no usable level, so the template must be invalid. Each case makes one change
// to a file that is otherwise good, which ties the error to that change.
TEST(LevelFile, EachMalformedFileLogsOneErrorNamingTheFileAndTheMemberAndIsMissing) {
    using Edit = std::function<void(nlohmann::json&)>;
    struct Case {
        // Shown in the trace when a case fails. It also selects the one case whose fault has to be
        // made in the text and not in the JSON value.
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
             // Curves share their end points, so n curves need 3n + 1 points. One curve needs
             // four, and the three kept here do not make one.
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
        // Hostile sizes: a river of finite but enormous length would lay trash and meshes without bound.
        {"an enormous river",
         [](auto& j) {
             // The point is a well-formed triple of finite numbers and passes those checks. The
             // limit on the span of the points has to catch it.
             j["river"]["points"][1] = {900000, 0, 0};
         },
         "levels/bad.json: river.points: the points span"},
        {"too many curves",
         [](auto& j) {
             // Builds one curve more than allowed: 513 curves need 3 * 513 + 1 = 1540 points. They
             // lie 0.001 apart, about 1.5 units in total, so the span limit cannot fire before the
             // curve limit.
             nlohmann::json points = nlohmann::json::array();
             nlohmann::json modes = nlohmann::json::array({0});
             for (int i = 0; i <= 3 * (LevelFile::MAX_CURVES + 1); ++i)
                 points.push_back({0.001 * i, 0, 0});
             // Adds 513 modes to the one already there. That makes 514, one more than the curves,
             // so the number of modes is right and cannot be the reported fault.
             for (int i = 0; i <= LevelFile::MAX_CURVES; ++i)
                 modes.push_back(0);
             j["river"]["points"] = points;
             j["river"]["modes"] = modes;
         },
         "levels/bad.json: river.points: 513 curves is more than the 512"},
        {"too many obstacles",
         [](auto& j) {
             // Starting from an empty array drops the two original obstacles and makes the count
             // exactly 1001. The entries themselves are valid, so the limit is the sole reason to
             // refuse the file.
             j["obstacles"] = nlohmann::json::array();
             for (std::size_t i = 0; i <= LevelFile::MAX_OBSTACLES; ++i)
                 j["obstacles"].push_back({{"type", "rotating_bar"}, {"at", 0.5}});
         },
         "levels/bad.json: obstacles: 1001 entries is more than the 1000"},
        {"a number too large for a double", [](auto&) {}, "levels/bad.json: not valid JSON ("},
    };
    // Built once and copied for each case, so that one case's damage does not carry over into the
    // next.
    const nlohmann::json valid = WindingLevel().ToJson();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        nlohmann::json broken = valid;
        c.edit(broken);
        // The indented form writes a space after each colon. The search for trackFrom below
        // depends on that space; without it find would return npos and replace would throw.
        std::string text = broken.dump(2);
        // A JSON value cannot hold 1e999, so the text is patched. The 13 characters replaced are
        // the quoted name, the colon and the space. The old number then becomes the value of a new
        // member x, which keeps the syntax correct and leaves the overflow as the one fault.
        if (std::string_view(c.what) == "a number too large for a double")
            text.replace(text.find("\"trackFrom\": "), 13, "\"trackFrom\": 1e999,\n  \"x\": ");
        WriteLevel(dir, "bad.json", text);
        LogCapture log;
        const engine::Template level = LevelFile::LoadTemplate(dir.Path(), "levels/bad.json");
        EXPECT_FALSE(level.IsValid());
        // Asserted before the first line is read below, because front() on an empty log would be
        // undefined. A count of one also rules out follow-up errors caused by the same fault.
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1) << log.Dump();
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.error), 1) << log.Dump();
        // Searching backwards from position 0 can match nothing but the start of the text. Taking
        // the first line also shows that nothing was logged ahead of the error.
        EXPECT_EQ(log.Lines().front().text.rfind(c.error, 0), 0u) << log.Dump();
    }
}

// Covers failures that come before any member is read: no file, text that does not parse, and
// valid JSON whose top level is a list.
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
        // Tests the pointer and not the length. The empty case therefore still writes a file of
        // zero bytes and expects a parse error, while the null case writes nothing and expects
        // file not found.
        if (c.text) WriteLevel(dir, "bad.json", c.text);
        LogCapture log;
        EXPECT_FALSE(LevelFile::LoadTemplate(dir.Path(), "levels/bad.json").IsValid());
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1) << log.Dump();
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.error), 1) << log.Dump();
    }
}

// Hand-written files get some leeway: a comment does not stop the parser, and a member the loader
// does not know costs a warning but not the level.
TEST(LevelFile, CommentsAreAllowedAndUnknownMembersOnlyWarn) {
    TempDir dir;
    nlohmann::json level = WindingLevel().ToJson();
    level["riverWidth"] = 3;
    // JSON itself has no comments, so this first line would be a syntax error for a strict parser.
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

// Pins down the smallest file that loads, and the values that the members left out then take.
TEST(LevelFile, AHandMadeLevelNeedsOnlyTheRequiredMembers) {
    TempDir dir;
    const FixtureLevel fixture = FixtureLevel::Straight(30.0f);
    // The generator may be empty but has to be there; leaving it out is one of the fatal cases
    // above. It is written as object() because empty braces would give null.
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
    // Leaving out an optional member is normal and must not even cause a warning.
    EXPECT_EQ(log.Lines().size(), 0u) << log.Dump();
    EXPECT_FLOAT_EQ(loaded->trackFrom, 0.0f);
    EXPECT_TRUE(loaded->obstacles.empty());
    EXPECT_TRUE(loaded->scenery.empty());
    EXPECT_TRUE(loaded->riverLayers.empty());
    // Without obstacles or scenery the tree is the plain one, as before these members were read.
    GameFixture world;
    // The template comes from the level already loaded, so the file is not read again. The
    // argument passes on the path that the level came from.
    world.mainLevels.levels = {loaded->MakeTemplate("levels/handmade.json")};
    world.Start();
    ASSERT_NE(world.levelController->currentLevel, nullptr);
    EXPECT_EQ(world.levelController->currentLevel->Object().Find("Obstacles"), nullptr);
    EXPECT_TRUE(world.levelController->currentLevel->riverLayers.empty());
}

// The counterpart of the fatal cases: a fault inside one array entry costs that entry, and the
// level still loads and can be played.
TEST(LevelFile, ABadObstacleSlotOrLayerLogsOneErrorAndOnlyThatEntryIsLeftOut) {
    using Edit = std::function<void(nlohmann::json&)>;
    struct Case {
        const char* what;
        // Picks both the array to damage and, further down, the list from which the expected level
        // loses its first entry.
        const char* member; // the array the broken entry is in (its first entry)
        Edit edit;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"an unknown obstacle kind", "obstacles", [](auto& e) { e["type"] = "whirlpool"; },
         "levels/bad.json: obstacles[0].type: \"whirlpool\" is not an obstacle kind; the obstacle is "
         "skipped"},
        {"no obstacle type", "obstacles", [](auto& e) { e.erase("type"); },
         "levels/bad.json: obstacles[0].type:"},
        {"no place", "obstacles", [](auto& e) { e.erase("at"); },
         "levels/bad.json: obstacles[0].at: missing"},
        {"a place past the end", "obstacles", [](auto& e) { e["at"] = 1.2; },
         "levels/bad.json: obstacles[0].at:"},
        {"a place as text", "obstacles", [](auto& e) { e["at"] = "half"; },
         "levels/bad.json: obstacles[0].at:"},
        {"a negative delay", "obstacles", [](auto& e) { e["delay"] = -1; },
         "levels/bad.json: obstacles[0].delay: expected a number of at least 0, got -1; the obstacle is "
         "skipped"},
        {"a zero scale", "obstacles", [](auto& e) { e["scale"] = 0; },
         "levels/bad.json: obstacles[0].scale:"},
        {"an offset as text", "obstacles", [](auto& e) { e["offset"] = "left"; },
         "levels/bad.json: obstacles[0].offset:"},
        {"a step of an unknown ease", "obstacles", [](auto& e) { e["anims"][0]["ease"] = "Wobbly"; },
         "levels/bad.json: obstacles[0].anims[0].ease:"},
        {"a step without an action", "obstacles", [](auto& e) { e["anims"][0].erase("action"); },
         "levels/bad.json: obstacles[0].anims[0].action:"},
        {"steps that are no list", "obstacles", [](auto& e) { e["anims"] = 4; },
         "levels/bad.json: obstacles[0].anims:"},
        {"an obstacle that is a number", "obstacles", [](auto& e) { e = 3; },
         "levels/bad.json: obstacles[0]:"},
        {"an unknown slot", "scenery", [](auto& e) { e["slot"] = "Huge"; },
         "levels/bad.json: scenery[0].slot:"},
        {"a slot without a place", "scenery", [](auto& e) { e.erase("at"); },
         "levels/bad.json: scenery[0].at: missing"},
        {"an unknown piece", "scenery", [](auto& e) { e["pieces"][0] = "castle"; },
         "levels/bad.json: scenery[0].pieces[0]:"},
        {"randomize as a number", "scenery", [](auto& e) { e["randomize"] = 1; },
         "levels/bad.json: scenery[0].randomize:"},
        {"a layer without a name", "riverLayers", [](auto& e) { e.erase("name"); },
         "levels/bad.json: riverLayers[0].name:"},
        {"a layer of no width", "riverLayers", [](auto& e) { e["radius"] = 0; },
         "levels/bad.json: riverLayers[0].radius:"},
        {"a layer of an unknown material", "riverLayers", [](auto& e) { e["material"] = "Lava"; },
         "levels/bad.json: riverLayers[0].material:"},
    };
    // Kept in both forms: the JSON is copied and damaged for each case, the level itself is the
    // base for the expected result.
    const LevelFile good = WindingLevel();
    const nlohmann::json valid = good.ToJson();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        nlohmann::json broken = valid;
        // The entry is passed by reference, so an edit can change one member, remove it, or
        // replace the entire entry, as the case that assigns 3 does.
        c.edit(broken[c.member][0]);
        WriteLevel(dir, "bad.json", broken.dump(2));
        LogCapture log;
        const std::optional<LevelFile> level =
            LevelFile::Load(dir / "levels" / "bad.json", "levels/bad.json");
        ASSERT_TRUE(level);
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1) << log.Dump();
        EXPECT_EQ(log.Lines().front().text.rfind(c.error, 0), 0u) << log.Dump();
        // The rest of the level is as it was; only the broken entry is gone.
        LevelFile expected = good;
        // Made a std::string so that the comparisons below look at the text; comparing two const
        // char pointers would compare addresses.
        const std::string member = c.member;
        // The whole entry goes even when the fault lies deeper, in one animation step or one
        // piece. With the rotating bar removed, the rock must move up to first place with its
        // values unchanged.
        if (member == "obstacles") expected.obstacles.erase(expected.obstacles.begin());
        if (member == "scenery") expected.scenery.erase(expected.scenery.begin());
        if (member == "riverLayers") expected.riverLayers.erase(expected.riverLayers.begin());
        EXPECT_EQ(*level, expected);
        // Loads the file a second time and so logs the error again. It has to stay after the check
        // that counts a single error.
        EXPECT_TRUE(LevelFile::LoadTemplate(dir.Path(), "levels/bad.json").IsValid());
    }
}

// A lesson is optional, so a bad one is treated like a bad entry: it is reported and dropped, and
// the level stays playable.
TEST(LevelFile, ABadLessonLogsOneErrorAndTheLevelLoadsWithoutIt) {
    const nlohmann::json valid = WindingLevel().ToJson();
    // The values are a place past the end, a place at the very start, text, an object without
    // stopAt, and a bare number. The last is refused although 0.3 is a good place, since the
    // number has to sit inside an object.
    for (const nlohmann::json& lesson :
         {nlohmann::json{{"stopAt", 1.2}}, nlohmann::json{{"stopAt", 0}}, nlohmann::json{{"stopAt", "soon"}},
          nlohmann::json::object(), nlohmann::json(0.3)}) {
        SCOPED_TRACE(lesson.dump());
        TempDir dir;
        nlohmann::json broken = valid;
        broken["lesson"] = lesson;
        WriteLevel(dir, "bad.json", broken.dump(2));
        LogCapture log;
        const std::optional<LevelFile> level =
            LevelFile::Load(dir / "levels" / "bad.json", "levels/bad.json");
        ASSERT_TRUE(level);
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1) << log.Dump();
        // The message names lesson.stopAt in all five cases, even when the lesson has no such
        // member or is not an object.
        EXPECT_EQ(log.Lines().front().text.rfind("levels/bad.json: lesson.stopAt:", 0), 0u) << log.Dump();
        // An out-of-range place is not clamped: 1.2 does not become 1, the lesson is simply
        // absent. The good 0.3 that the level started with must not survive either.
        EXPECT_FALSE(level->lessonStopAt);
    }
}
