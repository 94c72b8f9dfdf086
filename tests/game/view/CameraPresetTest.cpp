/*
 * These tests check how a camera framing moves between memory, JSON files and the running rig. One
 * fully filled preset serves as the reference: it is saved, broken field by field, listed from a
 * folder, and applied to a live world and read back. Faults are followed through captured log
 * lines, which separate errors that cost a field or a file from warnings that cost nothing. Each
 * log capture is created after the test's files are written, so it covers the loading alone. The
 * shipped presets are held to the same rules, and to the rig's built-in framing.
 */
#include "game/view/CameraPreset.h"

#include "engine/core/SceneObject.h"
#include "engine/math/SpaceMath.h"
#include "game/view/CameraRig.h"
#include "tests/game/view/CameraWorld.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

using game::CameraPreset;
using testsupport::LogCapture;
using testsupport::TempDir;

namespace {

// The fractions here, such as 12.25 and -7.125, are exact in binary, so a trip through JSON text
// can be compared for equality without a tolerance.
CameraPreset OddPreset() {
    CameraPreset preset;
    preset.name = "Odd";
    preset.camPosition = {1.5f, 12.25f, -7.125f};
    preset.camRotation = {33.0f, 12.0f, 0.0f};
    preset.fov = 48.5f;
    preset.thirdPerson = true;
    preset.rotationSpeed = 2.75f;
    preset.followSpeed = 8.0f;
    preset.rotationLookAhead = 4.5f;
    return preset;
}

// A complete, valid preset file body with one field replaced (or removed, with a null `value`).
std::string FileWith(const std::string& field, const nlohmann::json& value) {
    // Starting from ToJson keeps the other fields valid, so one complaint at most can be blamed on
    // the file: the field under test.
    nlohmann::json json = OddPreset().ToJson();
    // A null value removes the key, so this helper cannot produce a field that is present but
    // holds null.
    if (value.is_null())
        json.erase(field);
    else
        json[field] = value;
    // The caller parses this text again, as if it came from disk. Number kinds survive the trip:
    // 180.0 is written as "180.0" and 0 as "0", which the expected messages rely on.
    return json.dump();
}

} // namespace

// The file has to be called Odd.json because the name is not taken from the content: Load gives
// the preset the file's stem, and equality with the original includes that name.
TEST(CameraPreset, SavedPresetLoadsBackEqual) {
    TempDir dir;
    const CameraPreset original = OddPreset();
    ASSERT_TRUE(original.Save(dir / "Odd.json"));
    LogCapture log;
    const auto loaded = CameraPreset::Load(dir / "Odd.json");
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, original) << "the name comes from the file's stem";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0) << log.Dump();
    // Reads the raw text instead of the loaded preset, since a preset has no field that shows
    // which version was written.
    EXPECT_EQ(nlohmann::json::parse(TempDir::ReadFile(dir / "Odd.json"))["version"], CameraPreset::VERSION);
}

TEST(CameraPreset, ShippedPresetsLoadCleanlyInFileNameOrder) {
    LogCapture log;
    const std::vector<CameraPreset> presets = viewtest::ShippedPresets();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0) << log.Dump();
    // With fewer than two presets the order loop below would run no comparison and pass emptily,
    // and presets[0] is read further down.
    ASSERT_GE(presets.size(), 2u);
    // Names are file stems, so strictly rising names mean file name order, and a repeated name
    // fails as well.
    for (std::size_t i = 1; i < presets.size(); ++i)
        EXPECT_LT(presets[i - 1].name, presets[i].name);
    // Both kinds of framing must be in the folder, because other tests run over the shipped list
    // and treat the two kinds differently.
    bool turning = false;
    bool still = false;
    for (const CameraPreset& preset : presets) {
        turning = turning || preset.thirdPerson;
        still = still || !preset.thirdPerson;
    }
    EXPECT_TRUE(turning) << "a framing that turns with the boat";
    EXPECT_TRUE(still) << "a framing that keeps its heading (the only kind that zooms)";

    // The rig's own framing, shown when `camera_index` names no preset, is the default preset's.
    CameraPreset builtIn = game::CameraRig::BuiltInFraming();
    // Copying the name leaves the framing values as the only possible difference, so the equality
    // below compares those. Change the first shipped file and the built-in framing together.
    builtIn.name = presets[0].name;
    EXPECT_EQ(builtIn, presets[0]);
}

// Feeds FromJson one bad field at a time. Each row must give exactly one error naming the file and
// the field, and must leave the other fields as the file has them.
TEST(CameraPreset, BadFieldsAreLoggedWithFileAndFieldAndKeepTheirDefaults) {
    const CameraPreset defaults;
    struct Case {
        std::string field;
        nlohmann::json value; // null: the field is missing
        std::string message;
    };
    // The rows cover a missing key, a wrong type and a value out of range. The fov range is open
    // at both ends, so 0 and 180.0 are both refused. 1e300 is a valid JSON number but exceeds the
    // largest float, about 3.4e38, so it is refused instead of being narrowed.
    const Case cases[] = {
        {"fov", nullptr, "bad.json: fov: missing; keeping 60"},
        {"fov", "wide", "bad.json: fov: expected a number"},
        {"fov", 0, "bad.json: fov: expected a number in (0, 180), got 0; keeping 60"},
        {"fov", 180.0, "bad.json: fov: expected a number in (0, 180), got 180.0"},
        {"camPosition", nlohmann::json::array({1, 2}), "bad.json: camPosition: expected [x, y, z]"},
        {"camPosition", nullptr, "bad.json: camPosition: missing"},
        {"camRotation", nlohmann::json::array({1, "a", 3}), "bad.json: camRotation: expected [x, y, z]"},
        {"camRotation", nlohmann::json::array({1, 1e300, 3}), "bad.json: camRotation: expected [x, y, z]"},
        {"thirdPerson", 1, "bad.json: thirdPerson: expected true or false"},
        {"rotationSpeed", -1, "bad.json: rotationSpeed: expected a number of at least 0, got -1"},
        {"followSpeed", 1e300, "bad.json: followSpeed: expected a number of at least 0, got 1e+300"},
        {"rotationLookAhead", nlohmann::json::array(), "bad.json: rotationLookAhead: expected a number"},
        {"version", "one", "bad.json: version: expected a whole number from 1"},
        {"version", 0, "bad.json: version: expected a whole number from 1"},
        {"version", nullptr, "bad.json: version: missing"},
    };
    for (const Case& c : cases) {
        // The trace names the row, since the rows share the same assertions.
        SCOPED_TRACE(c.field + " = " + c.value.dump());
        LogCapture log;
        const CameraPreset preset =
            CameraPreset::FromJson(nlohmann::json::parse(FileWith(c.field, c.value)), "bad.json");
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.message), 1) << log.Dump();
        EXPECT_EQ(log.Lines().size(), 1u) << "only the bad field is reported: " << log.Dump();

        // The bad field has its default; every other field is read from the file.
        CameraPreset expected = OddPreset();
        // FromJson receives the file name only for its messages and leaves the preset's name
        // empty; taking the stem as the name is Load's part. The version rows match none of the
        // conditions below, so for them the whole odd preset is expected: a bad version does not
        // stop the fields from being read.
        expected.name.clear();
        // The fallback for fov comes from a constant of its own, the 60 in the message, while the
        // other fields fall back to what a default-constructed preset holds.
        if (c.field == "fov") expected.fov = CameraPreset::FALLBACK_FOV;
        if (c.field == "camPosition") expected.camPosition = defaults.camPosition;
        if (c.field == "camRotation") expected.camRotation = defaults.camRotation;
        if (c.field == "thirdPerson") expected.thirdPerson = defaults.thirdPerson;
        if (c.field == "rotationSpeed") expected.rotationSpeed = defaults.rotationSpeed;
        if (c.field == "followSpeed") expected.followSpeed = defaults.followSpeed;
        if (c.field == "rotationLookAhead") expected.rotationLookAhead = defaults.rotationLookAhead;
        EXPECT_EQ(preset, expected);
    }
}

// A file from a later format must stay usable: version 2 and an extra member each cost one
// warning, and the known fields are still read in full.
TEST(CameraPreset, NewerVersionsAndUnknownFieldsOnlyWarn) {
    LogCapture log;
    nlohmann::json json = OddPreset().ToJson();
    json["version"] = 2;
    json["zoom"] = 3;
    const CameraPreset preset = CameraPreset::FromJson(json, "new.json");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "new.json: version: 2 is newer than 1"), 1) << log.Dump();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "new.json: zoom: unknown member, ignored"), 1)
        << log.Dump();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    CameraPreset expected = OddPreset();
    expected.name.clear();
    EXPECT_EQ(preset, expected);
}

// Load returns an empty optional when the file as a whole is unusable, unlike a bad field, which
// only falls back to its default. One cause must give one log line.
TEST(CameraPreset, UnreadableFilesAreLeftOutWithOneError) {
    TempDir dir;
    struct Case {
        std::string file;
        std::string content; // empty: the file does not exist
        std::string message;
    };
    // The last row starts with a comment line, yet the expected complaint is about the type and
    // not about the syntax. The parser therefore has to accept comments in preset files.
    const Case cases[] = {
        {"missing.json", "", "missing.json: file not found"},
        {"broken.json", "{ \"fov\": 60,", "broken.json: not valid JSON"},
        {"list.json", "[1, 2, 3]", "list.json: expected a JSON object, got array"},
        {"number.json", "// just a number\n42", "number.json: expected a JSON object, got number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // An empty content writes nothing, which is how the first row gets its missing file.
        if (!c.content.empty()) TempDir::WriteFile(dir / c.file, c.content);
        LogCapture log;
        EXPECT_FALSE(CameraPreset::Load(dir / c.file).has_value());
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.message), 1) << log.Dump();
        EXPECT_EQ(log.Lines().size(), 1u) << log.Dump();
    }
}

// LoadFolder skips what it cannot use and carries on: a broken preset costs one error, and a file
// with another extension does not become a preset.
TEST(CameraPreset, FolderKeepsTheReadableFilesInNameOrder) {
    TempDir dir;
    CameraPreset second = OddPreset();
    second.fov = 40.0f;
    // The later name is saved first, so a list in order of creation would fail. The broken file
    // sorts between the two good ones, which shows that loading goes on after an error.
    ASSERT_TRUE(second.Save(dir / "20_Second.json"));
    ASSERT_TRUE(OddPreset().Save(dir / "10_First.json"));
    TempDir::WriteFile(dir / "15_Broken.json", "not json");
    TempDir::WriteFile(dir / "notes.txt", "not a preset");
    LogCapture log;
    const std::vector<CameraPreset> presets = CameraPreset::LoadFolder(dir.Path());
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_EQ(presets[0].name, "10_First");
    EXPECT_EQ(presets[1].name, "20_Second");
    // The changed fov ties the second name to the second file's content, not merely to its place
    // in the list.
    EXPECT_FLOAT_EQ(presets[1].fov, 40.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "15_Broken.json: not valid JSON"), 1) << log.Dump();

    // A capture of its own keeps the error for the absent folder apart from the one for the broken
    // file. The result is an empty list, not a failure the caller has to catch.
    LogCapture missing;
    EXPECT_TRUE(CameraPreset::LoadFolder(dir / "nowhere").empty());
    EXPECT_EQ(missing.Count(engine::LogLevel::Error, "cannot list the camera presets"), 1) << missing.Dump();
}

// Applies a preset to a live rig and reads it back, for both kinds of framing. No frame runs in
// between, so everything checked here has to take effect inside Apply itself.
TEST(CameraPreset, ApplyPutsTheFramingOnTheRigAndReadCurrentTakesItBack) {
    for (const bool thirdPerson : {false, true}) {
        SCOPED_TRACE(thirdPerson ? "third person" : "fixed heading");
        // Index -1 selects no preset, so the rig begins with its built-in framing and the values
        // seen later come from Apply.
        viewtest::CameraWorld world(-1);
        world.Start();
        // The root starts 70 degrees off the world axes so that a reset heading can be told from a
        // kept one.
        const glm::quat turned = engine::math::Euler(0.0f, 70.0f, 0.0f);
        world.Root().SetRotation(turned);

        CameraPreset preset = OddPreset();
        preset.thirdPerson = thirdPerson;
        preset.Apply(world.engine);

        viewtest::ExpectVectorNear(world.CamTransform().LocalPosition(), preset.camPosition);
        viewtest::ExpectVectorNear(world.CamTransform().LocalEulerAngles(), preset.camRotation);
        EXPECT_FLOAT_EQ(world.Cam().fieldOfView, preset.fov);
        EXPECT_EQ(world.View().thirdPerson, thirdPerson);
        EXPECT_FLOAT_EQ(world.View().rotationSpeed, preset.rotationSpeed);
        EXPECT_FLOAT_EQ(world.View().rotationLookAhead, preset.rotationLookAhead);
        EXPECT_FLOAT_EQ(world.Follow()._FollowSpeed, preset.followSpeed);
        // Apply also makes the preset the view's current one, although the index still names none.
        // The zooms work from this stored preset.
        ASSERT_TRUE(world.View().CurrentPreset().has_value());
        EXPECT_EQ(world.View().CurrentPreset()->name, "Odd");
        // Framings that do not turn look along the world axes; turning ones keep the heading they have.
        const float offIdentity = engine::math::Angle(world.Root().Rotation(), glm::quat(1, 0, 0, 0));
        // The angle to the identity rotation is 70 when the heading was kept and 0 when Apply
        // straightened the root.
        EXPECT_NEAR(offIdentity, thirdPerson ? 70.0f : 0.0f, 0.01f);

        CameraPreset read;
        // The rig holds no name for ReadCurrent to take, so the caller's name must survive the
        // call.
        read.name = "Read";
        read.ReadCurrent(world.engine);
        EXPECT_EQ(read.name, "Read");
        viewtest::ExpectVectorNear(read.camPosition, preset.camPosition);
        viewtest::ExpectVectorNear(read.camRotation, preset.camRotation);
        EXPECT_FLOAT_EQ(read.fov, preset.fov);
        EXPECT_EQ(read.thirdPerson, thirdPerson);
        EXPECT_FLOAT_EQ(read.rotationSpeed, preset.rotationSpeed);
        EXPECT_FLOAT_EQ(read.followSpeed, preset.followSpeed);
        EXPECT_FLOAT_EQ(read.rotationLookAhead, preset.rotationLookAhead);
    }
}
