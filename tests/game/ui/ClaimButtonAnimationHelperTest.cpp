#include "game/ui/ClaimButtonAnimationHelper.h"
#include "engine/ui/UIRect.h"
#include "tests/game/ui/UITestScene.h"

#include <gtest/gtest.h>

using uitest::UITestScene;

TEST(ClaimButtonAnimationHelper, BreathesAndStartsOverWhenEnabled) {
    UITestScene s;
    engine::UIRect& claim = UITestScene::Box(s.canvas.Object(), "Claim", {0, 0}, {100, 100});
    claim.Object().AddComponent<game::ClaimButtonAnimationHelper>();
    const auto scale = [&] { return claim.GetTransform().LocalScale().x; };
    s.Frames(24);
    EXPECT_NEAR(scale(), 0.925f, 1e-4f);
    s.Frames(24);
    EXPECT_NEAR(scale(), 1.0f, 1e-4f);
    s.Frames(12);
    EXPECT_LT(scale(), 1.0f);
    claim.Object().SetActive(false);
    claim.Object().SetActive(true);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    s.Frames(24);
    EXPECT_NEAR(scale(), 0.925f, 1e-4f);
}
