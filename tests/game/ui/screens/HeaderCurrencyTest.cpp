/*
 * Checks the coin header from two sides: in a full game world, where changes made through the game
 * controller have to reach the label, and in a UI-only scene, where the header is called directly.
 * The balance lives in the controller's data and the header keeps only what it last showed, so the
 * two can differ until a later change or a new showing passes the whole balance on. The pop-in of
 * the box advances only as frames run, so the tests step time between checks.
 */
#include "game/ui/screens/HeaderCurrency.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "tests/game/ui/screens/ScreensTestWorlds.h"
#include "tests/support/EventRecorder.h"

#include <gtest/gtest.h>

using screenstest::ScreensScene;
using screenstest::ScreensWorld;

TEST(HeaderCurrency, FollowsTheBalanceTheGameControllerChanges) {
    ScreensWorld world(1);
    world.StartWorld();
    game::GameController& controller = *world.gameController;
    game::HeaderCurrency& coins = world.Coins();
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* shown;
    };
    // The steps share one world and run in order. The 50 coins added without the header leave the
    // label at 1234 while the balance is 1284; the purchase of 1000 then shows 284, not 234,
    // because the label takes the balance and not a difference.
    const Step steps[] = {
        {"a reward", [&] { controller.AddCoins(1234, true); }, "1234"},
        {"coins added without the header", [&] { controller.AddCoins(50, false); }, "1234"},
        {"a purchase", [&] { controller.RemoveCoins(1000); }, "284"},
        {"a purchase too dear", [&] { controller.RemoveCoins(5000); }, "284"},
        {"a purchase of the whole balance", [&] { controller.RemoveCoins(284); }, "0"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(coins.coinLabel->text, step.shown);
    }
    EXPECT_EQ(controller.data.coins, 0);
}

TEST(HeaderCurrency, ShowsTheBalanceAsBareDigits) {
    ScreensScene s(1);
    s.Start();
    const std::pair<int, const char*> cases[] = {{0, "0"}, {7, "7"}, {1234, "1234"}, {1000000, "1000000"}};
    for (const auto& [amount, text] : cases) {
        s.Coins().SetCurrency(amount, true);
        EXPECT_EQ(s.Coins().coinLabel->text, text);
        EXPECT_EQ(s.Coins().lastAmount, amount);
    }
    // A landing coin adds its value to what is shown.
    s.Coins().SetCurrency(1230, false);
    s.Coins().AddAmount(4, true);
    EXPECT_EQ(s.Coins().coinLabel->text, "1234");
}

TEST(HeaderCurrency, ShowReadsTheBalanceAndPopsTheBoxIn) {
    ScreensWorld world(1);
    world.StartWorld();
    // Written straight into the data, past AddCoins, so the label can reach 321 only if showing
    // the header reads the balance.
    world.gameController->data.coins = 321;
    game::HeaderCurrency& coins = world.Coins();
    testsupport::EventRecorder events;
    events.Record(coins.OnShown, "shown");
    engine::Transform& box = coins.coinBox->GetTransform();
    world.director->EnterHeader<game::HeaderCurrency>(game::UIDirector::HeaderLocation::RIGHT, false, true);
    EXPECT_EQ(coins.coinLabel->text, "321");
    EXPECT_EQ(coins.canvasGroup->alpha, 1.0f);
    // No frame has run since the entry: the group is already opaque while the box is still at its
    // starting scale of zero.
    EXPECT_EQ(box.LocalScale(), glm::vec3(0.0f));
    world.Seconds(0.2f);
    EXPECT_GT(box.LocalScale().x, 0.0f);
    EXPECT_TRUE(events.Entries().empty());
    // 12 frames and then 15 make 0.45 s in all, enough for the pop-in to end and announce itself.
    world.Seconds(0.25f);
    EXPECT_FLOAT_EQ(box.LocalScale().x, 1.0f);
    EXPECT_EQ(events.Count("shown"), 1);

    // Shown again while visible: the balance is read again, with no new animation.
    world.gameController->data.coins = 400;
    coins.Show(true, false);
    EXPECT_EQ(coins.coinLabel->text, "400");
    EXPECT_FLOAT_EQ(box.LocalScale().x, 1.0f);
    world.Seconds(0.5f);
    EXPECT_EQ(events.Count("shown"), 1);

    coins.Hide(true);
    EXPECT_FALSE(coins.IsVisible()) << "the header goes at once";
}

TEST(HeaderCurrency, ShowWithoutAnimationSetsTheBoxAtFullSize) {
    ScreensScene s(1);
    s.Start();
    // A scale that is neither 0 nor 1 proves that Show sets the size itself.
    s.Coins().coinBox->GetTransform().SetLocalScale(glm::vec3(0.3f));
    s.Coins().Show(false, false);
    EXPECT_EQ(s.Coins().coinBox->GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_TRUE(s.Coins().IsVisible());
}
