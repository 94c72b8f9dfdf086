/*
 * Writes and reads trash settings files in temporary folders and turns the settings into object
 * templates. Loading does not fail as a whole: a bad value falls back to its default, an unusable
 * kind is dropped, and each problem becomes one logged error that names the file by its label and
 * the field. The last test instantiates a template to see the collider that a kind produces.
 */
#include "game/level/TrashSettings.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using game::TrashSettings;
using testsupport::LogCapture;
using testsupport::TempDir;

TEST(TrashSettings, SaveThenLoadGivesTheSameSettings) {
    TempDir dir;
    TrashSettings settings;
    settings.trashDensity = 2.5f;
    settings.kinds = {{"Bottle", 0.3f}, {"Tyre", 0.45f}};
    LogCapture log;
    ASSERT_TRUE(settings.Save(dir / "trash.json", "tuning/trash.json"));
    EXPECT_EQ(TrashSettings::Load(dir / "trash.json", "tuning/trash.json"), settings);
    EXPECT_EQ(log.Lines().size(), 0u) << log.Dump();
}

TEST(TrashSettings, BadMembersKeepTheirDefaultsAndBadKindsAreLeftOut) {
    TempDir dir;
    // One fault each: a negative density, a kind without a name, a kind that is not an object and
    // a radius that is not a number. Only "Can" is fully valid.
    TempDir::WriteFile(dir / "trash.json", R"({"version": 1, "trashDensity": -2,
        "kinds": [{"name": "Can", "radius": 0.2}, {"radius": 0.3}, "Bag", {"name": "Cup", "radius": "big"}]})");
    LogCapture log;
    const TrashSettings settings = TrashSettings::Load(dir / "trash.json", "tuning/trash.json");
    EXPECT_EQ(settings.trashDensity, TrashSettings().trashDensity);
    // "Cup" stays because it has a name; just its radius falls back to 0.25.
    EXPECT_EQ(settings.kinds, (std::vector<TrashSettings::Kind>{{"Can", 0.2f}, {"Cup", 0.25f}}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4) << log.Dump();
    // The index is the position in the file, not in the result: "Cup" is kinds[3] although it ends
    // up second.
    for (const char* field : {"trashDensity:", "kinds[1].name:", "kinds[2]:", "kinds[3].radius:"})
        EXPECT_EQ(log.Count(engine::LogLevel::Error, std::string("tuning/trash.json: ") + field), 1) << field;
}

TEST(TrashSettings, AMissingFileGivesOneErrorAndTheDefaults) {
    TempDir dir;
    LogCapture log;
    EXPECT_EQ(TrashSettings::Load(dir / "none.json", "tuning/trash.json"), TrashSettings());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    // The message carries the label given as second argument, not the path none.json that was
    // tried.
    EXPECT_EQ(log.Count("tuning/trash.json: file not found"), 1);
}

TEST(TrashSettings, EachKindIsATriggerSphereNamedAfterIt) {
    TrashSettings settings;
    settings.kinds = {{"Bottle", 0.3f}, {"Can", 0.2f}};
    const std::vector<engine::Template> templates = settings.MakeTemplates();
    ASSERT_EQ(templates.size(), 2u);
    engine::Engine engine(true);
    // Templates keep the order of the kinds, so index 1 is "Can".
    engine::SceneObject& can = templates[1].Instantiate(engine.ActiveScene());
    EXPECT_EQ(can.name, "Can");
    const auto* sphere = can.GetComponent<engine::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->isTrigger);
    EXPECT_FLOAT_EQ(sphere->radius, 0.2f);
    EXPECT_EQ(can.tag, "Untagged") << "anything not tagged \"Obstacle\" is swallowed";
}
