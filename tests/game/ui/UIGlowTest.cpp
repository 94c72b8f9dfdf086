/*
 * Runs a glow through one full swing, from opaque to the target alpha and back, once with a fader
 * on the object and once with only an image. The alpha lambda reads whichever of the two should be
 * driven.
 */
#include "game/ui/UIGlow.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "tests/game/ui/UITestScene.h"

#include <gtest/gtest.h>

using uitest::UITestScene;

TEST(UIGlow, SwingsTheOpacityOfTheFaderOrElseTheImage) {
    for (const bool withFader : {true, false}) {
        SCOPED_TRACE(withFader ? "fader" : "image only");
        UITestScene s;
        auto& image = UITestScene::Box(s.canvas.Object(), "Glow", {0, 0}, {100, 100})
                          .Object()
                          .AddComponent<engine::Image>();
        engine::GroupFader* fader = withFader ? &image.Object().AddComponent<engine::GroupFader>() : nullptr;
        auto& glow = image.Object().AddComponent<game::UIGlow>();
        glow.targetAlpha = 0.2f;
        glow.ease = engine::Ease::Linear;
        const auto alpha = [&] { return fader ? fader->alpha : image.color.a; };
        s.Frames(60);
        EXPECT_NEAR(alpha(), 0.2f, 1e-3f);
        s.Frames(30);
        // Halfway back on a linear ease: 0.2 plus half of the 0.8 range gives 0.6.
        EXPECT_NEAR(alpha(), 0.6f, 1e-3f);
        s.Frames(30);
        EXPECT_NEAR(alpha(), 1.0f, 1e-3f);
        // With a fader present the glow must leave the image's own alpha untouched.
        if (fader) {
            EXPECT_FLOAT_EQ(image.color.a, 1.0f);
        }
    }
}
