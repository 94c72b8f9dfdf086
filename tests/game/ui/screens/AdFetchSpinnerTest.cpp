#include "game/ui/screens/AdFetchSpinner.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/services/Obrik.h"
#include "game/services/ObrikStandIn.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using game::AdFetchSpinner;
using game::Obrik;

namespace {

struct SpinnerScene : testsupport::SceneFixture {
    explicit SpinnerScene(bool adsAvailable) {
        UseAds(adsAvailable);
        engine::SceneObject& object = Scene().CreateObject("Spinner");
        label = &object.CreateChild("Timer").AddComponent<engine::Text>();
        spinner = &object.AddComponent<AdFetchSpinner>();
        spinner->timerText = label;
    }
    ~SpinnerScene() override {
        engine.Shutdown();
        Obrik::Reset();
    }
    static void UseAds(bool available) {
        game::ObrikStandInSettings settings;
        settings.adsAvailable = available;
        Obrik::Install(std::make_unique<game::ObrikStandIn>(settings));
    }
    engine::Text* label = nullptr;
    AdFetchSpinner* spinner = nullptr;
};

} // namespace

TEST(AdFetchSpinner, CountsDownFromTenToOneThenStaysEmptyWhileTheChecksGoOn) {
    SpinnerScene s(false);
    testsupport::LogCapture log;
    std::vector<std::string> shown;
    // Stores a text only when it differs from the last one, so 840 frames shrink to the sequence
    // of changes.
    for (int frame = 0; frame < 60 * 14; ++frame) {
        s.Frames(1);
        if (shown.empty() || shown.back() != s.label->text) shown.push_back(s.label->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", ""}));
    EXPECT_TRUE(s.spinner->Object().ActiveSelf());
    // 14 s of frames: a check every half second, and nothing else changes once the count has run out.
    EXPECT_EQ(log.Count("isRewardedAvailable ad_rewarded_maps_1 -> false"), 28);
    EXPECT_LT(s.spinner->counterTimer, 0.0f);
}

TEST(AdFetchSpinner, GoesAwayAtTheFirstCheckThatFindsTheAdReady) {
    SpinnerScene s(false);
    s.Frames(45); // checks at 0.5 s, not yet at 1 s
    SpinnerScene::UseAds(true);
    // 45 + 14 = 59 frames, one short of the check at frame 60; the two frames after that pass it.
    s.Frames(14);
    EXPECT_TRUE(s.spinner->Object().ActiveSelf()) << "the next check is due at 1 s";
    s.Frames(2);
    EXPECT_FALSE(s.spinner->Object().ActiveSelf());
    EXPECT_TRUE(s.spinner->adAvailable);
}

TEST(AdFetchSpinner, ActivateStartsOverAndChecksAtOnce) {
    SpinnerScene s(true);
    s.Frames(40);
    ASSERT_FALSE(s.spinner->Object().ActiveSelf());
    SpinnerScene::UseAds(false);
    // Set before Activate, whose immediate check must already ask for this placement.
    s.spinner->SetAdId("ad_rewarded_revive_1");
    testsupport::LogCapture log;
    s.spinner->Activate();
    EXPECT_TRUE(s.spinner->Object().ActiveSelf());
    EXPECT_FALSE(s.spinner->adAvailable);
    // No frame has run since Activate, so the counter still holds its exact start value.
    EXPECT_FLOAT_EQ(s.spinner->counterTimer, AdFetchSpinner::COUNTER_START);
    EXPECT_EQ(log.Count("isRewardedAvailable ad_rewarded_revive_1"), 1);
    s.Frames(1);
    EXPECT_EQ(s.label->text, "10");
}
