#include "game/ui/BannerStrip.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScreen.h"
#include "game/services/Obrik.h"
#include "game/ui/UIBuilder.h"
#include "tests/game/ui/UITestScene.h"

#include <gtest/gtest.h>

using game::BannerStrip;
using uitest::UITestScene;

namespace {

class BannerScene : public UITestScene {
public:
    BannerScene() { game::Obrik::Reset(); }
    ~BannerScene() override { game::Obrik::Reset(); }
};

} // namespace

TEST(BannerStrip, FollowsTheStandInsBannerAtTheBottomOfTheSafeArea) {
    BannerScene s;
    s.router.Screen().SetSafeAreaInsets({90.0f, 60.0f, 0.0f, 0.0f});
    BannerStrip& banner = game::UIBuilder::Banner(s.Scene());
    s.engine.Frame();
    ASSERT_NE(banner.Strip(), nullptr);
    EXPECT_FALSE(banner.Strip()->Object().ActiveSelf());
    // The same point is probed again once the banner shows, so the difference comes from the strip
    // and not from other UI.
    EXPECT_FALSE(s.router.IsOverUI(UITestScene::Px({540, 100})));

    game::Obrik::StandIn().ShowBanner();
    s.Frames(2);
    engine::UIRect& strip = *banner.Strip();
    EXPECT_TRUE(strip.Object().ActiveSelf());
    // Full width, BannerStrip::HEIGHT tall, on the safe area's bottom edge (60 px above the screen's).
    EXPECT_NEAR(strip.CanvasBounds().min.y, 60.0f, 1e-3f);
    EXPECT_NEAR(strip.CanvasBounds().max.y, 60.0f + BannerStrip::HEIGHT, 1e-3f);
    EXPECT_NEAR(strip.CanvasBounds().Size().x, 1080.0f, 1e-3f);
    const auto* label = strip.Object().GetComponentInChildren<engine::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Simulated banner");
    // It draws over the game's canvas and takes the touches that land on it.
    EXPECT_GT(banner.Object().GetComponentInParent<engine::Canvas>()->sortOrder, s.canvas.sortOrder);
    EXPECT_TRUE(s.router.IsOverUI(UITestScene::Px({540, 100})));
    // Height 40 lies in the 60 px inset below the strip, where touches still pass through.
    EXPECT_FALSE(s.router.IsOverUI(UITestScene::Px({540, 40})));
}
