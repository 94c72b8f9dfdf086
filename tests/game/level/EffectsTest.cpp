#include "game/level/Effects.h"

#include "engine/core/SceneObject.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(Effects, ResetClearsChildrenAndListedEffects) {
    testsupport::SceneFixture world;
    auto& effects = world.Scene().CreateObject("Effects").AddComponent<game::Effects>();
    engine::SceneObject& burst = effects.Object().CreateChild("Burst");
    engine::SceneObject& listed = world.Scene().CreateObject("BinTrash");
    engine::SceneObject& early = world.Scene().CreateObject("GoneEarly");
    effects.Add(listed);
    effects.Add(early);
    // An effect that ends by itself before the reset is freed at the end of its frame.
    early.Destroy();
    world.Frames(1);

    effects.Reset();
    EXPECT_TRUE(burst.IsDestroyed());
    EXPECT_TRUE(listed.IsDestroyed());
    EXPECT_TRUE(effects.effects.empty());
    world.Frames(1);
    EXPECT_TRUE(effects.Object().Children().empty());
    // A second reset finds nothing to do.
    effects.Reset();
}

} // namespace
