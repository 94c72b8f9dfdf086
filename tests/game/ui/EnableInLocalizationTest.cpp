/*
 * Checks which elements stay active for a given device language. Each case builds its own scene,
 * installs the device language, sets up the component and runs one frame, after which the object's
 * active flag holds the decision. The last test asks for the language directly, with no device
 * information installed.
 */
#include "game/ui/EnableInLocalization.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/UIRect.h"
#include "tests/game/ui/UITestScene.h"

#include <gtest/gtest.h>

using game::EnableInLocalization;
using Language = engine::DeviceInfo::Language;
using uitest::UITestScene;

TEST(EnableInLocalization, KeepsTheElementOnlyInItsLanguage) {
    struct Case {
        const char* name;
        Language device;
        Language language;
        bool inverted;
        bool active;
    };
    // The expected flag is whether the languages match, flipped when inverted is set. German
    // against French does not match, so it gives false, or true when inverted. Dutch is turned
    // into English before the comparison.
    const Case cases[] = {
        {"same language", Language::German, Language::German, false, true},
        {"another language", Language::German, Language::French, false, false},
        {"inverted, same language", Language::German, Language::German, true, false},
        {"inverted, another language", Language::German, Language::French, true, true},
        {"a language the layouts do not know counts as English", Language::Dutch, Language::English, false,
         true},
        {"Chinese forms are told apart", Language::ChineseTraditional, Language::ChineseSimplified, false,
         false},
        {"traditional Chinese", Language::ChineseTraditional, Language::ChineseTraditional, false, true},
        {"Arabic", Language::Arabic, Language::Arabic, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UITestScene s;
        engine::DeviceInfo::Install(s.engine).language = c.device;
        engine::UIRect& rect = UITestScene::Box(s.canvas.Object(), "Sticker", {0, 0}, {100, 100});
        auto& only = rect.Object().AddComponent<EnableInLocalization>();
        // Set after the component is added but before the first frame, which is when the choice is
        // applied.
        only.language = c.language;
        only.inverted = c.inverted;
        s.engine.Frame();
        EXPECT_EQ(rect.Object().ActiveSelf(), c.active);
    }
}

TEST(EnableInLocalization, WithoutDeviceInfoTheLanguageIsEnglish) {
    UITestScene s;
    engine::UIRect& rect = UITestScene::Box(s.canvas.Object(), "Sticker", {0, 0}, {100, 100});
    auto& only = rect.Object().AddComponent<EnableInLocalization>();
    EXPECT_EQ(only.GetActiveLanguage(), Language::English);
}
