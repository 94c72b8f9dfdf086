/*
 * Starts a scene holding one Runner and checks the multitouch switch, the frame rate target and
 * the engine pointer it leaves in shared state.
 */
#include "game/control/Runner.h"
#include "game/core/StaticHelper.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

TEST(Runner, SwitchesMultitouchOffOnlyWhenAsked) {
    for (const bool disable : {false, true}) {
        SCOPED_TRACE(disable);
        testsupport::SceneFixture fixture;
        fixture.engine.RegisterScene("GameScene", [disable](engine::Scene& scene) {
            scene.CreateObject("Runner").AddComponent<game::Runner>().disableMultitouch = disable;
        });
        fixture.engine.LoadSceneNow("GameScene");
        EXPECT_EQ(fixture.touch.MultitouchEnabled(), !disable);
        EXPECT_EQ(game::StaticHelper::engine, &fixture.engine) << "the engine is recorded at creation";
        fixture.Frames(1);
        EXPECT_EQ(fixture.engine.GetClock().TargetFrameRate(), 60);
        // The static pointer refers to this pass's fixture, so it is cleared before the fixture
        // goes away.
        game::StaticHelper::Clear();
    }
}
