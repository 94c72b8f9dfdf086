/*
 * Checks how boat skins are read: the whole shipped folder, a single text that sets every member,
 * folders that hold one broken skin beside a good one, and a folder that does not exist. A
 * ModelLibrary built from the shipped models is handed to the loader to resolve model names and
 * named colours. Failures are judged by the skins that come back and by the errors a LogCapture
 * has collected.
 */
#include "game/boat/BoatVisualData.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ModelLibrary.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using game::BoatVisualData;
using testsupport::LogCapture;
using testsupport::TempDir;

const std::filesystem::path DATA = std::filesystem::path(RIVERSWEEP_SOURCE_DIR) / "data";

TEST(BoatVisualData, EveryShippedSkinWearsItsOwnModel) {
    engine::ModelLibrary models(DATA / "models");
    // Capturing starts after the library is built, so the counts cover the skins and not the
    // models.
    LogCapture log;
    const auto skins = BoatVisualData::LoadFolder(DATA / "skins", &models);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << log.Dump();

    // One skin for every boat model, named after it, each with colours for its particles and its sounds.
    std::vector<std::string> boatModels;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: "boat_tug" is taken, "old_boat_tug" is not.
    for (const std::string& name : models.Names())
        if (name.rfind("boat_", 0) == 0) boatModels.push_back(name);
    ASSERT_EQ(skins.size(), boatModels.size());
    // A fixed count, to be raised together with the data when a skin is added; the skin change
    // test in BoatVisualTest.cpp expects the same number.
    ASSERT_EQ(skins.size(), 9u);
    std::vector<std::string> worn;
    for (const auto& skin : skins) {
        SCOPED_TRACE(skin->name);
        EXPECT_EQ(skin->modelName, "boat_" + skin->name);
        EXPECT_TRUE(skin->prefabBoat.IsValid());
        EXPECT_FALSE(skin->colors.empty());
        EXPECT_EQ(skin->icon, nullptr); // drawn later, from the model
        // Its own engine sounds and the shared crash, each a shipped effect file.
        EXPECT_EQ(skin->swimLoop, "boat_" + skin->name + "_loop.json");
        EXPECT_EQ(skin->startSwiming, "boat_" + skin->name + "_start.json");
        EXPECT_EQ(skin->stopSwiming, "boat_" + skin->name + "_stop.json");
        EXPECT_EQ(skin->crash, "boat_crash.json");
        for (const std::string* sound :
             {&skin->swimLoop, &skin->startSwiming, &skin->stopSwiming, &skin->crash})
            EXPECT_TRUE(std::filesystem::is_regular_file(DATA / "sounds" / *sound)) << *sound;
        worn.push_back(skin->modelName);
    }
    // Only the worn list is sorted, so the comparison also relies on Names() giving its names in
    // sorted order. As both lists have the same length, two skins sharing a model would leave
    // another model unworn and fail here.
    std::sort(worn.begin(), worn.end());
    EXPECT_EQ(worn, boatModels);
    EXPECT_EQ(skins.front()->ToString(), "[BoatVisualData]: {name(barge)}");
}

TEST(BoatVisualData, EveryMemberIsRead) {
    engine::ModelLibrary models(DATA / "models");
    // The JSON has no name member: the name comes from the second argument, and the third is the
    // path given for the file.
    const std::optional<BoatVisualData> skin = BoatVisualData::Parse(R"({"version": 1, "model": "boat_duck",
        "colors": ["yellow", "#102030"], "icon": {"view": [0, 1, 2], "background": "#ff000080"},
        "swimLoop": "loop.json", "stopSwiming": "stop.json", "startSwiming": "start.json", "crash": "bang.json"})",
                                                                     "duck", "skins/duck.json", &models);
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->name, "duck");
    EXPECT_EQ(skin->colors.size(), 2u);
    // A colour word is looked up in the library's palette, so the expected value is taken from
    // there and not written out.
    EXPECT_EQ(skin->colors[0], *models.Palette().FindColor("yellow"));
    // Hex pairs are scaled to 0..1: the green of "#102030" is 0x20, 32 / 255 or about 0.125.
    EXPECT_NEAR(skin->colors[1].g, 0x20 / 255.0f, 1e-6f);
    EXPECT_EQ(skin->iconView, glm::vec3(0.0f, 1.0f, 2.0f));
    // With eight hex digits the last pair is the alpha: 0x80 is 128 / 255, about 0.502.
    EXPECT_NEAR(skin->iconBackground.a, 0x80 / 255.0f, 1e-6f);
    EXPECT_EQ(skin->swimLoop, "loop.json");
    EXPECT_EQ(skin->stopSwiming, "stop.json");
    EXPECT_EQ(skin->startSwiming, "start.json");
    EXPECT_EQ(skin->crash, "bang.json");

    // A skin may leave out its model: the boat keeps the one it wears.
    const std::optional<BoatVisualData> bare =
        BoatVisualData::Parse(R"({"version": 1})", "bare", "bare.json", &models);
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->prefabBoat.IsValid());
}

// A broken skin file is reported with its file and member and left out; the other skins load.
TEST(BoatVisualData, ABrokenSkinIsReportedAndLeftOut) {
    struct Case {
        const char* file;
        const char* text;
        const char* error; // what the one error line holds
    };
    // Each text breaks one rule, and the expected error names the file and, where there is one,
    // the member. A fault inside a list carries its index from zero, so "mauvish", the second
    // colour, is colors[1].
    const Case cases[] = {
        {"not_json.json", "{\"version\": 1,", "skins/not_json.json:"},
        {"old.json", R"({"version": 2, "model": "boat_tug"})", "skins/old.json: version"},
        {"no_model.json", R"({"version": 1, "model": "boat_submarine"})",
         "skins/no_model.json: model: no model"},
        {"bad_colour.json", R"({"version": 1, "colors": ["red", "mauvish"]})",
         "skins/bad_colour.json: colors[1]:"},
        {"colours_not_list.json", R"({"version": 1, "colors": "red"})",
         "skins/colours_not_list.json: colors"},
        {"sound_path.json", R"({"version": 1, "crash": "../../secret.json"})",
         "skins/sound_path.json: crash: '../../secret.json' is not a file name"},
        {"sound_number.json", R"({"version": 1, "swimLoop": 3})", "skins/sound_number.json: swimLoop"},
        {"zero_view.json", R"({"version": 1, "icon": {"view": [0, 0, 0]}})",
         "skins/zero_view.json: icon.view"},
        {"texture_path.json", R"({"version": 1, "texture": "/etc/passwd"})",
         "skins/texture_path.json: texture: '/etc/passwd' is not a file name"},
        {"missing_texture.json", R"({"version": 1, "texture": "nothing.png"})",
         "skins/missing_texture.json: texture: cannot read"},
    };
    engine::ModelLibrary models(DATA / "models");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        std::filesystem::create_directory(dir / "skins");
        TempDir::WriteFile(dir.Path() / "skins" / c.file, c.text);
        // The good skin is written anew for each case, so a loader that gave up at the first
        // broken file would return an empty list.
        TempDir::WriteFile(dir.Path() / "skins" / "tug.json", R"({"version": 1, "model": "boat_tug"})");
        LogCapture log;
        const auto skins = BoatVisualData::LoadFolder(dir / "skins", &models);
        // This has to stop the test on failure, because the next line reads skins[0].
        ASSERT_EQ(skins.size(), 1u) << log.Dump();
        EXPECT_EQ(skins[0]->name, "tug");
        // The cause and the notice that the skin is dropped are looked for separately, so they may
        // share a log line or stand in two.
        EXPECT_GE(log.Count(engine::LogLevel::Error, c.error), 1) << log.Dump();
        EXPECT_GE(log.Count(engine::LogLevel::Error, "the skin is left out"), 1) << log.Dump();
    }
}

TEST(BoatVisualData, AMissingFolderGivesNoSkinsAndOneError) {
    LogCapture log;
    // A null library will do, since there is no skin file here whose model would have to be found.
    EXPECT_TRUE(BoatVisualData::LoadFolder(DATA / "no_such_folder", nullptr).empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "cannot list the boat skins"), 1);
}

} // namespace
