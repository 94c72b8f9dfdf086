/*
 * Plays a one-second looping clip on a parent element and samples the scale of the child it names.
 * The animator sits on the badge, the curve addresses "Ring" below it, and the badge's own scale
 * must stay at 1.
 */
#include "game/ui/UIClip.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/ui/UIRect.h"
#include "tests/game/ui/UITestScene.h"

#include <gtest/gtest.h>

#include <memory>

using game::UIClip;
using uitest::UITestScene;

TEST(UIClip, ALoopScalesTheNamedChildOnEveryAxisAndStartsOver) {
    UITestScene s;
    engine::UIRect& badge = engine::UIRect::Create(s.canvas.Object(), "Badge");
    engine::UIRect& ring = engine::UIRect::Create(badge.Object(), "Ring");
    using Key = engine::FloatCurve::Key;
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->defaultState = controller->AddState(
        "Pulse", UIClip::Loop("Pulse", 1.0f,
                              {UIClip::Scale("Ring", {Key{0.0f, 1.0f}, Key{0.5f, 2.0f}, Key{1.0f, 1.0f}})}));
    badge.Object().AddComponent<engine::Animator>(controller);

    struct Sample {
        int frames; // 1/60 s each, from the start
        float scale;
    };
    // Carries over between samples, so each one steps only the frames still needed: 30, then 30
    // more, then 30 more. Frame 90 is 1.5 s, the middle of the second round, where the scale is
    // back at 2.
    int stepped = 0;
    for (const Sample sample : {Sample{30, 2.0f}, Sample{60, 1.0f}, Sample{90, 2.0f}}) {
        SCOPED_TRACE(sample.frames);
        for (; stepped < sample.frames; ++stepped)
            s.engine.Frame();
        const glm::vec3 scale = ring.GetTransform().LocalScale();
        EXPECT_NEAR(scale.x, sample.scale, 0.02f);
        EXPECT_NEAR(scale.y, sample.scale, 0.02f);
        EXPECT_NEAR(scale.z, sample.scale, 0.02f);
        // The animated element itself is left alone.
        EXPECT_EQ(badge.GetTransform().LocalScale(), glm::vec3(1.0f));
    }
}
