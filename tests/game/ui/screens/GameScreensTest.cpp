/*
 * Tests the screens as one assembled scene: the names and formats they rely on, the registration
 * of views with the director, and the layout on a table of portrait phones. The layout test gives
 * a fresh scene each phone's pixel size and insets, shows the panels and headers together, lets
 * them settle and compares rectangles in canvas units. Size and insets go in before the scene
 * starts, and bounds are read only after the animation time has passed.
 */
#include "game/ui/screens/GameScreens.h"
#include "engine/core/SceneObject.h"
#include "engine/render/AnimatorController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScreen.h"
#include "game/ui/BannerStrip.h"
#include "game/ui/UIBuilder.h"
#include "tests/game/ui/screens/ScreensTestWorlds.h"

#include <gtest/gtest.h>
#include <vector>

using game::UIBuilder;
using screenstest::ScreensScene;

TEST(GameScreens, QuotedFormatsAndTheHintStateAreThere) {
    EXPECT_STREQ(game::HeaderProgressBar::LEVEL_FORMAT, "LEVEL {0}");
    EXPECT_STREQ(game::HeaderCurrency::AMOUNT_FORMAT, "{0}");
    EXPECT_STREQ(game::Gameplay::RELEASE_TO_STOP_STATE, "Release_to_Stop");
    // Ties the state name used by the gameplay panel to the controller itself: renaming the state
    // in only one of the two places makes the lookup return a negative index here.
    const auto controller = game::GameScreens::HintController();
    EXPECT_GE(controller->FindState("Release_to_Stop"), 0);
    EXPECT_EQ(controller->states[static_cast<std::size_t>(controller->defaultState)].name,
              game::GameScreens::HOLD_STATE);
}

TEST(GameScreens, EveryViewIsRegisteredWhereTheGameLooksForIt) {
    ScreensScene s(1);
    EXPECT_EQ(s.director.GetPanel<game::MainMenu>(), s.views.mainMenu);
    EXPECT_EQ(s.director.GetPanel<game::Gameplay>(), s.views.gameplay);
    EXPECT_EQ(s.director.GetPanel<game::TutorialPanel>(), s.views.tutorialPanel);
    // Comparing whole vectors also checks the count, so a header registered twice or on the wrong
    // side fails.
    EXPECT_EQ(s.director.headersCenter, std::vector<game::UIHeader*>{s.views.headerProgressBar});
    EXPECT_EQ(s.director.headersRight, std::vector<game::UIHeader*>{s.views.headerCurrency});
    EXPECT_TRUE(s.director.headersLeft.empty());
    EXPECT_TRUE(s.director.gameplayPanel && s.director.mainMenuPanel);
}

namespace {

// The safe area in canvas units, with the banner strip's room taken off its bottom when asked.
engine::Bounds2 SafeCanvasArea(const engine::Canvas& canvas, const engine::UIScreen& screen,
                               bool aboveBanner) {
    const engine::SafeAreaInsets insets = screen.Insets();
    // Insets come in screen pixels while bounds are in canvas units, so each inset is divided by
    // the scale. With a scale of 1.5, a bottom inset of 90 pixels takes 60 units.
    const float scale = canvas.ScaleFactor();
    engine::Bounds2 area{{insets.left / scale, insets.bottom / scale},
                         {canvas.Size().x - insets.right / scale, canvas.Size().y - insets.top / scale}};
    if (aboveBanner) area.min.y += game::BannerStrip::HEIGHT;
    return area;
}

bool Inside(const engine::Bounds2& inner, const engine::Bounds2& outer) {
    // Absorbs float rounding from the division by the scale, so a rectangle lying exactly on the
    // edge still counts as inside.
    constexpr float EPS = 0.01f;
    return inner.min.x >= outer.min.x - EPS && inner.min.y >= outer.min.y - EPS &&
           inner.max.x <= outer.max.x + EPS && inner.max.y <= outer.max.y + EPS;
}

} // namespace

TEST(GameScreens, LayoutFitsPortraitPhonesInsideTheSafeArea) {
    for (const screenstest::Phone& phone : screenstest::PHONES) {
        SCOPED_TRACE(phone.name);
        ScreensScene s(1);
        s.router.Screen().SetSize(phone.pixels);
        s.router.Screen().SetSafeAreaInsets(phone.insets);
        // Every element shown at once, the hidden buttons too, so that none of them may leave the screen.
        s.Menu().customizeButton->Object().SetActive(true);
        s.Menu().settingsButton->Object().SetActive(true);
        s.Start();
        s.Play().Show(false);
        s.Lesson().Show(false);
        s.Progress().Show(false, false);
        s.Coins().Show(false, false);
        s.Seconds(0.5f); // the bar's slide

        const float scale = s.canvas.ScaleFactor();
        const engine::Bounds2 safe = SafeCanvasArea(s.canvas, s.router.Screen(), false);
        const engine::Bounds2 pressable = SafeCanvasArea(s.canvas, s.router.Screen(), true);

        std::vector<engine::Button*> buttons;
        s.canvas.Object().GetComponentsInChildren(buttons);
        // The count guards the loop below: if the buttons activated above were not collected,
        // their checks would be skipped without a failure.
        ASSERT_EQ(buttons.size(), 3u);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            SCOPED_TRACE(buttons[i]->Object().name);
            const engine::UIRect& rect = UIBuilder::RectOf(*buttons[i]);
            EXPECT_TRUE(Inside(rect.CanvasBounds(), pressable)) << "inside the safe area, above the banner";
            EXPECT_GE(rect.Size().x, UIBuilder::MIN_TOUCH_TARGET);
            EXPECT_GE(rect.Size().y, UIBuilder::MIN_TOUCH_TARGET);
            // Starting at i + 1 tests each pair once and never compares a button with itself;
            // three buttons give three pairs.
            for (std::size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(rect.CanvasBounds().Overlaps(UIBuilder::RectOf(*buttons[j]).CanvasBounds()));
            EXPECT_FALSE(rect.CanvasBounds().Overlaps(UIBuilder::RectOf(*s.Menu().logo).CanvasBounds()));
        }
        const engine::UIRect* boxes[] = {&UIBuilder::RectOf(*s.Menu().logo), s.Progress().progressBar,
                                         s.Coins().coinBox, &UIBuilder::RectOf(*s.Play().tutorial),
                                         &UIBuilder::RectOf(*s.Lesson().tutorial)};
        // These boxes need only the safe area and may reach into the banner's room; the gameplay
        // hint is held to the stricter area right after the loop.
        for (const engine::UIRect* box : boxes) {
            SCOPED_TRACE(box->Object().name);
            EXPECT_TRUE(Inside(box->CanvasBounds(), safe));
        }
        EXPECT_TRUE(Inside(UIBuilder::RectOf(*s.Play().tutorial).CanvasBounds(), pressable))
            << "the hint clears the banner";

        // Every line fits its box at the size it is drawn, and reads at a thumb's distance.
        std::vector<engine::Text*> texts;
        s.canvas.Object().GetComponentsInChildren(texts);
        ASSERT_GE(texts.size(), 9u);
        for (engine::Text* text : texts) {
            SCOPED_TRACE(text->text);
            const glm::vec2 box = UIBuilder::RectOf(*text).Size();
            // Measured at the resolved size with the box width as the limit, so the height
            // includes the lines that wrapping adds.
            const glm::vec2 used = text->Measure(s.router.GetFontMetrics(), text->ResolvedSize(), box.x);
            EXPECT_LE(used.x, box.x + 0.01f);
            EXPECT_LE(used.y, box.y + 0.01f);
            // The resolved size is in canvas units, so the scale turns it into pixels: at a scale
            // of 0.7 a text needs at least 40 units.
            EXPECT_GE(text->ResolvedSize() * scale, 28.0f) << "screen pixels";
            EXPECT_GT(text->outlineWidth, 0.0f) << "outlined, to read over the river";
        }
    }
}
