/*
 * Checks that a ShaderConfig component writes its two curve values, default or overridden, to the
 * renderer's globals by the end of the first frame.
 */
#include "game/view/ShaderConfig.h"
#include "engine/render/Renderer.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

TEST(ShaderConfig, SetsTheWorldBendValuesBeforeTheFirstFrame) {
    struct Case {
        bool defaults;
        float start, strength;
    };
    for (const Case c : {Case{true, 60.0f, 1.0f}, Case{false, 25.0f, 3.5f}}) {
        SCOPED_TRACE(c.start);
        testsupport::SceneFixture fixture;
        auto& renderer = fixture.engine.AddSystem(engine::Renderer::CreateNull());
        auto& config = fixture.Scene().CreateObject("ShaderConfig").AddComponent<game::ShaderConfig>();
        if (!c.defaults) {
            config.WorldCurveStart = c.start;
            config.WorldCurveStrength = c.strength;
        }
        // The fallback of -1 comes back while the global is unset, which shows that adding the
        // component publishes nothing yet and later overrides still count.
        EXPECT_FLOAT_EQ(renderer.Globals().GetFloat("_G_WorldCurveStart", -1.0f), -1.0f);
        fixture.Frames(1);
        EXPECT_FLOAT_EQ(renderer.Globals().GetFloat("_G_WorldCurveStart"), c.start);
        EXPECT_FLOAT_EQ(renderer.Globals().GetFloat("_G_WorldCurveStrength"), c.strength);
    }
}
