/*
 * Puts ObstacleParams through its JSON writer and reader together, then gives the reader alone a
 * table of faulty input. The first test fills an object, writes it to text, parses that text and
 * compares the fields one by one. The second looks at three results of each read: the returned
 * optional, the captured log and the fields left at their defaults. A LogCapture has to exist
 * before the read, or the messages it counts would be missed.
 */
#include "game/level/ObstacleParams.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using game::ObstacleParams;

TEST(ObstacleParams, JsonRoundTrip) {
    ObstacleParams params;
    params.type = "rotating_bar";
    // The floats set here all have exact binary forms, so they can be compared with EXPECT_EQ
    // after the trip through text.
    params.offset = -1.25f;
    params.rotation = 30.0f;
    params.scale = 1.5f;
    params.delay = 0.75f;
    params.anims = std::vector<game::AnimEntry>{
        {game::AnimAction::LocalRotate, 3.0f, {0, -360, 0}, engine::Ease::Linear}};
    testsupport::LogCapture log;
    // Dumping and parsing again tests the written text, not just the JSON tree in memory.
    const auto read = ObstacleParams::FromJson(nlohmann::json::parse(params.ToJson().dump()), "level");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->type, params.type);
    EXPECT_EQ(read->offset, params.offset);
    EXPECT_EQ(read->rotation, params.rotation);
    EXPECT_EQ(read->scale, params.scale);
    EXPECT_EQ(read->delay, params.delay);
    EXPECT_EQ(read->anims, params.anims);
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();

    // Only the type is required; no "anims" leaves the kind's own animation.
    const auto bare =
        ObstacleParams::FromJson(nlohmann::json::parse(R"({"type": "rock", "at": 12})"), "level");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->scale, 1.0f);
    EXPECT_FALSE(bare->anims.has_value());
}

TEST(ObstacleParams, ReaderNamesTheFieldAndKeepsItsDefault) {
    struct Case {
        const char* json;
        bool read;
        const char* problem;
    };
    // Without a usable type there is no object at all; with one, only the faulty field is lost.
    // For example, a scale of 0 still reads as a rock, but with the default scale of 1. The
    // rotation 1e60 is a valid JSON number that fits a double but lies beyond the largest float,
    // about 3.4e38.
    const Case cases[] = {
        {R"({"offset": 1})", false, "level.obstacles[0].type"},
        {R"({"type": ""})", false, "level.obstacles[0].type"},
        {R"("rock")", false, "level.obstacles[0]: expected an object"},
        {R"({"type": "rock", "scale": 0})", true, "level.obstacles[0].scale"},
        {R"({"type": "rock", "scale": -2})", true, "level.obstacles[0].scale"},
        {R"({"type": "rock", "delay": -1})", true, "level.obstacles[0].delay"},
        {R"({"type": "rock", "offset": "left"})", true, "level.obstacles[0].offset"},
        {R"({"type": "rock", "rotation": 1e60})", true, "level.obstacles[0].rotation"},
        {R"({"type": "rock", "anims": {"action": "Wait"}})", true,
         "level.obstacles[0].anims: expected an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        testsupport::LogCapture log;
        const auto read = ObstacleParams::FromJson(nlohmann::json::parse(c.json), "level.obstacles[0]");
        EXPECT_EQ(read.has_value(), c.read);
        // One line in total, and that line names the problem, so a fault may neither be reported
        // twice nor set off a second message.
        EXPECT_EQ(log.Lines().size(), 1u) << log.Dump();
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.problem), 1) << log.Dump();
        if (read) {
            const ObstacleParams defaults;
            EXPECT_EQ(read->scale, defaults.scale);
            EXPECT_EQ(read->delay, defaults.delay);
            EXPECT_EQ(read->offset, defaults.offset);
            EXPECT_EQ(read->rotation, defaults.rotation);
            EXPECT_FALSE(read->anims.has_value());
        }
    }
}
