/*
 * Sends one obstacle entry through the JSON reader and checks both outcomes: a complete entry
 * comes back equal to what was written, and a malformed one yields no value and a single error.
 * The reader supplies the file name and the caller supplies the path "obstacles[0]", which
 * together form the prefix of the expected messages.
 */
#include "game/level/ObstacleParams.h"

#include "engine/data/DataReader.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using game::ObstacleParams;

TEST(ObstacleParams, JsonRoundTrip) {
    ObstacleParams params;
    params.type = "rotating_bar";
    params.offset = -1.25f;
    params.rotation = 30.0f;
    params.scale = 1.5f;
    params.delay = 0.75f;
    params.anims = std::vector<game::AnimEntry>{
        {game::AnimAction::LocalRotate, 3.0f, {0, -360, 0}, engine::Ease::Linear}};
    testsupport::LogCapture log;
    engine::DataReader reader("level.json");
    // Dumping to text and parsing again puts the values through real JSON text. The numbers used
    // here are exact in binary, so plain equality can be asked for.
    const auto read =
        ObstacleParams::Read(reader, nlohmann::json::parse(params.ToJson().dump()), "obstacles[0]");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, params);
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();

    // Only the type is required; no "anims" leaves the kind's own animation.
    const auto bare =
        ObstacleParams::Read(reader, nlohmann::json::parse(R"({"type": "rock", "at": 12})"), "obstacles[0]");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->scale, 1.0f);
    // Absent differs from an empty list, which would replace the kind's own steps with none.
    EXPECT_FALSE(bare->anims.has_value());
}

TEST(ObstacleParams, AMalformedFieldIsNamedOnceAndSkipsTheObstacle) {
    struct Case {
        const char* json;
        const char* problem;
    };
    // Texts that stop at the field's path pin the place and leave the wording free. 1e60 is valid
    // JSON but exceeds a float's largest value, about 3.4e38.
    const Case cases[] = {
        {R"({"offset": 1})", "level.json: obstacles[0].type: missing; the obstacle is skipped"},
        {R"({"type": ""})", "level.json: obstacles[0].type: expected a non-empty text"},
        {R"("rock")", "level.json: obstacles[0]: expected an object, got string; the obstacle is skipped"},
        {R"({"type": "rock", "scale": 0})", "level.json: obstacles[0].scale: expected a number above 0"},
        {R"({"type": "rock", "scale": -2})", "level.json: obstacles[0].scale:"},
        {R"({"type": "rock", "delay": -1})",
         "level.json: obstacles[0].delay: expected a number of at least 0"},
        {R"({"type": "rock", "offset": "left"})", "level.json: obstacles[0].offset: expected a number"},
        {R"({"type": "rock", "rotation": 1e60})", "level.json: obstacles[0].rotation:"},
        {R"({"type": "rock", "anims": {"action": "Wait"}})",
         "level.json: obstacles[0].anims: expected an array of animation steps, got object; the obstacle is "
         "skipped"},
        {R"({"type": "rock", "anims": [{"action": "Wait"}, {"action": "Jump"}]})",
         "level.json: obstacles[0].anims[1].action: \"Jump\" is not Wait, LocalRotate or Scale; the obstacle "
         "is skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        testsupport::LogCapture log;
        engine::DataReader reader("level.json");
        EXPECT_FALSE(ObstacleParams::Read(reader, nlohmann::json::parse(c.json), "obstacles[0]").has_value());
        // One line in total rules out follow-up messages; the next check makes sure that line is
        // the expected error.
        EXPECT_EQ(log.Lines().size(), 1u) << log.Dump();
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.problem), 1) << log.Dump();
    }
}
