// Preset files: the shipped ones load whole; a missing or broken one is reported with its file and field and
// left out while the others load.
#include "game/view/VisualPresetFile.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "game/level/SceneryRegistry.h"
#include "game/view/ConstantRotation.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

using game::EnvironmentModule;
using game::SceneryRegistry;
using game::VisualPreset;
using game::VisualPresetFile;
using testsupport::LogCapture;
using testsupport::TempDir;

namespace {

const std::filesystem::path DATA = std::filesystem::path(RIVERSWEEP_SOURCE_DIR) / "data";

// A valid preset with all eleven colours but only two slot types. The broken cases below are made
// from it by replacing exact pieces of this text, so a change of spacing or values here must be
// repeated there.
const char* GOOD = R"({
  "version": 1,
  "groundColor": "#112233", "waterColor": "#2040f0", "dirtWaterColor": "#556644", "shadowColor": "#101010",
  "sandColor": "#eeddcc", "foliageColor": "#00ff00", "rockColor": "#888888",
  "skyTopColor": "#0000ff", "skyBottomColor": "#ffffff", "obstaclesTint": "#ff8000", "trashTint": "#ffffff",
  "scenery": {"Tree": {"pieces": ["palm"]},
              "Large": {"pieces": ["windmill"], "randomize": false,
                        "motions": [{"node": "Blades", "type": "ConstantRotation", "rotation": [0, 0, 45]}]}}
})";

// Works on its own copy and changes only the first match. If `from` is not found, the test fails,
// so a broken case cannot run unnoticed on the intact text.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(VisualPresetFile, EveryShippedPresetLoadsWholeAndLooksItsOwn) {
    const SceneryRegistry scenery = SceneryRegistry::WithDefaultPieces();
    // Capturing starts before the load, so a warning about any shipped file is counted.
    LogCapture log;
    const std::vector<VisualPreset> presets = VisualPresetFile::LoadList(DATA, scenery);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    ASSERT_GE(presets.size(), 4u);
    for (std::size_t i = 0; i < presets.size(); ++i) {
        const VisualPreset& preset = presets[i];
        SCOPED_TRACE(preset.name);
        // A slot of any type may turn up in a level, so a shipped preset needs a valid template
        // for each one, unlike the short preset used below.
        for (int t = 0; t <= static_cast<int>(EnvironmentModule::TYPE::Start); ++t)
            EXPECT_TRUE(preset.PrefabFor(static_cast<EnvironmentModule::TYPE>(t)).IsValid()) << t;
        ASSERT_TRUE(preset.obstaclesTexture);
        EXPECT_EQ(preset.GetTextureColor(VisualPreset::Colors::WaterMain), preset.waterColor);
        // Clearly its own: ground, dirty water and sky differ from every other preset's.
        for (std::size_t j = 0; j < i; ++j) {
            // The distance between two colours with channels from 0 to 1, alpha left out. In a
            // single channel, 0.08 is about 20 steps of 255.
            const auto apart = [](glm::vec4 a, glm::vec4 b) { return glm::length(glm::vec3(a - b)) > 0.08f; };
            EXPECT_TRUE(apart(preset.groundColor, presets[j].groundColor)) << presets[j].name;
            EXPECT_TRUE(apart(preset.dirtWaterColor, presets[j].dirtWaterColor)) << presets[j].name;
            // For the sky one difference is enough, either at the top or at the bottom.
            EXPECT_TRUE(apart(preset.skyTopColor, presets[j].skyTopColor) ||
                        apart(preset.skyBottomColor, presets[j].skyBottomColor))
                << presets[j].name;
        }
    }
}

TEST(VisualPresetFile, AFileReadsIntoColoursTintTexturesAndMovingSlots) {
    // Pieces with the moving node the shipped windmill has.
    SceneryRegistry scenery;
    // The registry knows just the two pieces that the text names. The palm stays empty, because
    // only its name matters here.
    scenery.Register("palm", [](engine::SceneObject&, game::ModelKit&) {});
    scenery.Register("windmill",
                     [](engine::SceneObject& root, game::ModelKit&) { root.CreateChild("Blades"); });
    const std::optional<VisualPreset> preset =
        VisualPresetFile::FromJson(nlohmann::json::parse(GOOD), "presets/good.json", scenery);
    ASSERT_TRUE(preset);
    // Six hex digits carry no alpha, so it is read as 255: "#112233" becomes (17, 34, 51, 255) /
    // 255.
    EXPECT_EQ(preset->groundColor, glm::vec4(0x11, 0x22, 0x33, 255) / 255.0f);
    // The models sample texel (0, 0): the tint; the named texels hold the water colours.
    EXPECT_EQ(preset->obstaclesTexture->TexelFromBottom(0, 0), glm::vec4(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    EXPECT_EQ(preset->GetTextureColor(VisualPreset::Colors::WaterMain), preset->waterColor);
    EXPECT_EQ(VisualPreset::GetPixelFromColor(VisualPreset::Colors::WaterSides), glm::ivec2(5, 14));
    // The value 7 falls back to texel (0, 0), the one that holds the tint.
    EXPECT_EQ(VisualPreset::GetPixelFromColor(static_cast<VisualPreset::Colors>(7)), glm::ivec2(0, 0));
    EXPECT_FALSE(preset->smallPrefab.IsValid()) << "a type left out has no template";

    engine::Engine engine{true};
    engine::SceneObject& slot = preset->largePrefab.Instantiate(engine.ActiveScene());
    // "randomize": false in the file has to reach the module on the slot's root.
    EXPECT_FALSE(slot.GetComponent<EnvironmentModule>()->randomize);
    // The slot's children are its pieces, each named as it was registered.
    ASSERT_EQ(slot.Children().size(), 1u);
    EXPECT_EQ(slot.Children()[0]->name, "windmill");
    engine::SceneObject* blades = slot.Children()[0]->Find("Blades");
    ASSERT_NE(blades, nullptr);
    // The motion belongs on the named node inside the piece, not on the piece's root.
    const auto* spin = blades->GetComponent<game::ConstantRotation>();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->rotation, glm::vec3(0.0f, 0.0f, 45.0f));
    // The tree slot lists no motions, so the spin given to the large slot must not show up here.
    EXPECT_EQ(preset->treePrefab.Instantiate(engine.ActiveScene())
                  .Children()[0]
                  ->GetComponent<game::ConstantRotation>(),
              nullptr);
}

TEST(VisualPreset, WithoutATextureTheColourIsWhiteAndSaysSo) {
    LogCapture log;
    // A preset that was never read from a file has no textures, so there is no texel to read. The
    // call must return white and log it once.
    const VisualPreset bare;
    EXPECT_EQ(bare.GetTextureColor(VisualPreset::Colors::WaterMain), glm::vec4(1.0f));
    EXPECT_EQ(log.Count("Not readable"), 1);
}

TEST(VisualPresetFile, ABrokenPresetIsReportedWithItsFileAndFieldAndLeftOut) {
    // `logged` is the expected start of the error line: the file relative to the data folder, then
    // the path of the field at fault, such as scenery.Tree.pieces[0].
    struct Case {
        const char* what;
        std::string text; // empty: the file is missing
        const char* logged;
    };
    const Case cases[] = {
        {"missing file", "", "presets/broken.json: "},
        {"not JSON", "{ nope", "presets/broken.json: "},
        {"a colour that is no colour", Replace(GOOD, R"("#112233")", R"("green")"),
         "presets/broken.json: groundColor: "},
        {"a missing colour", Replace(GOOD, R"("sandColor": "#eeddcc",)", ""),
         "presets/broken.json: sandColor: "},
        {"an unknown piece", Replace(GOOD, R"(["palm"])", R"(["castle"])"),
         "presets/broken.json: scenery.Tree.pieces[0]: "},
        {"no pieces", Replace(GOOD, R"(["palm"])", "[]"), "presets/broken.json: scenery.Tree.pieces: "},
        {"an unknown motion", Replace(GOOD, "ConstantRotation", "Wobble"),
         "presets/broken.json: scenery.Large.motions[0].type: "},
        {"scenery not an object", Replace(GOOD, R"("scenery": {)", R"("scenery": [], "x": {)"),
         "presets/broken.json: scenery: "},
    };
    const SceneryRegistry scenery = SceneryRegistry::WithDefaultPieces();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own folder and its own log, so no file or count is left over from the
        // case before.
        TempDir data;
        std::filesystem::create_directories(data.Path() / "presets");
        // The broken file stands between good ones, which shows that loading goes on after it. The
        // third entry would lead out of the presets folder.
        TempDir::WriteFile(
            data.Path() / "presets" / "presets.json",
            R"({"version": 1, "presets": ["good.json", "broken.json", "../good.json", "also.json"]})");
        TempDir::WriteFile(data.Path() / "presets" / "good.json", GOOD);
        TempDir::WriteFile(data.Path() / "presets" / "also.json", GOOD);
        if (!c.text.empty()) TempDir::WriteFile(data.Path() / "presets" / "broken.json", c.text);
        LogCapture log;
        const std::vector<VisualPreset> presets = VisualPresetFile::LoadList(data.Path(), scenery);
        // Two of the four entries remain. The check is fatal because both are indexed next.
        ASSERT_EQ(presets.size(), 2u) << "the good ones load, in order";
        // good.json and also.json have the same content, so the name can only come from the file
        // name.
        EXPECT_EQ(presets[0].name, "good");
        EXPECT_EQ(presets[1].name, "also");
        // At least one line, as a single bad file may be reported more than once.
        EXPECT_GE(log.Count(engine::LogLevel::Error, c.logged), 1) << "expected a line starting " << c.logged;
        EXPECT_GE(log.Count(engine::LogLevel::Error, "the preset is left out"), 1);
        // A list entry that reaches outside the folder is refused, never read.
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "presets.json: presets[2]: "), 1);
    }
}

TEST(VisualPresetFile, AMissingListLeavesTheWorldAsItIs) {
    TempDir data;
    LogCapture log;
    // Without the list file the result is an empty vector and a single error, not an exception, so
    // a caller can go on without presets.
    EXPECT_TRUE(VisualPresetFile::LoadList(data.Path(), SceneryRegistry::WithDefaultPieces()).empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "presets/presets.json: "), 1);
}

} // namespace
