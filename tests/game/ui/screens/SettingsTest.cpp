/*
 * Checks the settings screen: the sound and haptics switches, the button that withdraws consent,
 * the opening animation and the way back to the menu. The switches are backed by integers in the
 * store, and a tap has to change the stored value, the look of the switch and, for sound, tell
 * listeners. Which buttons are visible depends on the consent answer and the remote config. Those
 * inputs are set after the scene is built but before Start, because the first frame sets the
 * screens up from them.
 */
#include "game/ui/screens/Settings.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/HapticBridge.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/services/HapticFeedback.h"
#include "game/services/Obrik.h"
#include "game/services/ObrikConsentDialog.h"
#include "game/services/ObrikStandIn.h"
#include "game/services/PersistentData.h"
#include "game/ui/ConsentDialogLayout.h"
#include "game/ui/screens/MainMenu.h"
#include "tests/game/ui/screens/ScreensTestWorlds.h"
#include "tests/support/EventRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using screenstest::ScreensScene;

namespace {

// The screens with the stand-in's consent answer and the store's switch values set before the set-up.
struct SettingsScene : ScreensScene {
    explicit SettingsScene(std::optional<bool> gdpr = std::nullopt) : ScreensScene(1) {
        game::ObrikStandInSettings settings;
        settings.gdprApplicable = gdpr;
        game::Obrik::Install(std::make_unique<game::ObrikStandIn>(settings));
    }
    ~SettingsScene() override { game::Obrik::Reset(); }

    game::Settings& Panel() { return *views.settings; }
    void Open() {
        director.EnterPanel<game::Settings>(true);
        // 48 frames let the elements grow to full size and be laid out, so that the taps that
        // follow land on them.
        Seconds(0.8f);
    }
    // A finger pressed and lifted on the middle of `object`.
    void TapOn(const engine::SceneObject& object) {
        // The rectangle is the one from the last UI pass, so at least one frame must have run
        // since the object appeared or moved.
        const glm::vec2 at = screenstest::ScreenCenter(object);
        Tap({at.x, 1920.0f - at.y});
    }
    // The knob is a child of the bobble, which is a child of the button. Its anchored x is the one
    // value that tells the two ends apart.
    float Knob(const engine::SceneObject& button) {
        return button.Find(game::Settings::BOBBLE)
            ->Find(game::Settings::KNOB)
            ->GetComponent<engine::UIRect>()
            ->anchoredPosition.x;
    }
    glm::vec4 Background(const engine::SceneObject& button) {
        return button.Find(game::Settings::BOBBLE)->GetComponent<engine::Image>()->color;
    }
    // The switch shows `on`: the knob at its end and the background in its colour.
    void ExpectShows(const engine::SceneObject& button, bool on) {
        // The two ends lie symmetrically around zero, at plus and minus moveRange. The comparison
        // is for the final position, so after a tap the slide must be given its time first.
        EXPECT_FLOAT_EQ(Knob(button), on ? Panel().moveRange : -Panel().moveRange);
        EXPECT_EQ(Background(button), on ? Panel().backgroundON : Panel().backgroundOFF);
    }
};

} // namespace

TEST(Settings, SwitchesShowTheStoredStatesAndOnlyAStoredOneReadsAsOn) {
    struct Case {
        std::optional<int> stored; // none: never stored
        bool on;
    };
    // Only a missing value or exactly 1 reads as on. The cases 2 and -1 catch a test for "not
    // zero" or "greater than zero", which would take one or both of them for on.
    for (const Case c :
         {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "missing");
        SettingsScene s;
        if (c.stored) {
            s.store.SetInt(game::PersistentData::DATA_SOUND, *c.stored);
            s.store.SetInt(game::PersistentData::DATA_HAPTIC, *c.stored);
        }
        s.Start();
        s.ExpectShows(*s.Panel().buttonSound, c.on);
        s.ExpectShows(*s.Panel().buttonHaptic, c.on);
    }
}

TEST(Settings, TappingASwitchFlipsTheStoredStateAnnouncesSoundAndMovesTheKnob) {
    SettingsScene s;
    s.store.SetInt(game::PersistentData::DATA_SOUND, 7); // reads as off
    s.Start();
    s.Open();
    testsupport::EventRecorder events;
    events.Record(game::PersistentData::OnSoundStateChanged, "sound");

    s.TapOn(*s.Panel().buttonSound);
    // The fallback of -5 is a value no switch writes, so a key that was never stored cannot pass
    // for 0 or 1. The stored 7 reads as off, and flipping it gives 1: the flip works on the state
    // as read, not on the number.
    EXPECT_EQ(s.store.GetInt(game::PersistentData::DATA_SOUND, -5), 1);
    EXPECT_EQ(events.Entries(), std::vector<std::string>{"sound 1"}) << "the audio hears it at once";
    EXPECT_LT(s.Knob(*s.Panel().buttonSound), s.Panel().moveRange) << "the knob slides over 0.25 s";
    s.Seconds(0.3f);
    s.ExpectShows(*s.Panel().buttonSound, true);

    s.TapOn(*s.Panel().buttonSound);
    s.Seconds(0.3f);
    EXPECT_EQ(s.store.GetInt(game::PersistentData::DATA_SOUND, -5), 0);
    s.ExpectShows(*s.Panel().buttonSound, false);

    s.TapOn(*s.Panel().buttonHaptic);
    s.Seconds(0.3f);
    EXPECT_EQ(s.store.GetInt(game::PersistentData::DATA_HAPTIC, -5), 0);
    s.ExpectShows(*s.Panel().buttonHaptic, false);
    EXPECT_EQ(events.Entries(), (std::vector<std::string>{"sound 1", "sound 0"}))
        << "the haptics switch announces nothing";
}

TEST(Settings, TheSwitchesPulseAfterTheFlipSoOnlyHapticsOnAreFelt) {
    struct Case {
        const char* name;
        // A pointer to member lets the table name a button before any scene exists; each case
        // applies it to the panel of its own scene.
        engine::SceneObject* game::Settings::*button;
        int hapticsStored; // before the tap
        std::size_t pulses;
    };
    // The haptics setting is read after the flip. Going from 1 to 0 therefore gives no pulse and
    // going from 0 to 1 gives one, while the sound switch just follows the stored haptics value.
    for (const Case c : {Case{"sound, haptics on", &game::Settings::buttonSound, 1, 1},
                         Case{"sound, haptics off", &game::Settings::buttonSound, 0, 0},
                         Case{"haptics turned off", &game::Settings::buttonHaptic, 1, 0},
                         Case{"haptics turned on", &game::Settings::buttonHaptic, 0, 1}}) {
        SCOPED_TRACE(c.name);
        SettingsScene s;
        s.store.SetInt(game::PersistentData::DATA_HAPTIC, c.hapticsStored);
        s.Start();
        s.Open();
        // Cleared only once the panel is open, so the count covers the tap and nothing from the
        // opening.
        game::HapticFeedback::ResetForTests();
        engine::HapticBridge::ClearRecorded();
        s.TapOn(*(s.Panel().*c.button));
        EXPECT_EQ(engine::HapticBridge::PulseCount(), c.pulses);
        if (c.pulses > 0) {
            EXPECT_EQ(engine::HapticBridge::Recorded().back().feedbackConstant,
                      engine::HapticBridge::ReadConstants().virtualKey)
                << "a button's strength 1";
        }
    }
    // The recorded pulses are static and would otherwise be carried into later tests.
    engine::HapticBridge::ClearRecorded();
}

TEST(Settings, TheWithdrawButtonHidesOnlyWhenConsentIsKnownNotToApply) {
    struct Case {
        std::optional<bool> gdpr;
        bool shown;
    };
    // Unknown is treated like "applies": the button stays until the answer is a definite no.
    for (const Case c : {Case{std::nullopt, true}, Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.gdpr ? (*c.gdpr ? "applies" : "does not apply") : "unknown");
        SettingsScene s(c.gdpr);
        s.Start();
        EXPECT_EQ(s.Panel().buttonWithdrawConsent->ActiveSelf(), c.shown);
    }
}

TEST(Settings, WithdrawingConsentThatAppliesShowsTheConsentDialogAgain) {
    for (const bool applies : {true, false}) {
        SCOPED_TRACE(applies);
        SettingsScene s(applies);
        // The dialog joins the scene in a batch of its own before Start, so it is set up in the
        // same first frame as the screens.
        s.engine.BeginBatch();
        game::ObrikConsentDialog& dialog = game::ConsentDialogLayout::Build(s.Scene(), false);
        s.engine.EndBatch();
        s.Start();
        s.Open();
        EXPECT_FALSE(dialog.IsOpen());
        if (applies) {
            s.TapOn(*s.Panel().buttonWithdrawConsent);
        } else {
            s.Panel().OnWithdrawConsent(); // the button is hidden when consent does not apply
        }
        // The withdrawal is recorded in both cases; whether consent applies decides only if the
        // dialog opens.
        EXPECT_TRUE(game::Obrik::StandIn().IsGdprConsentRevoked());
        EXPECT_EQ(dialog.IsOpen(), applies);
        if (!applies) continue;
        // The dialog needs frames to be laid out before the centre of its decline button can be
        // read.
        s.Seconds(0.5f);
        s.TapOn(dialog.declineButton->Object());
        EXPECT_FALSE(dialog.IsOpen());
        EXPECT_EQ(game::Obrik::StandIn().ConsentAnswer(), std::optional<bool>(false));
        EXPECT_TRUE(s.Panel().IsVisible()) << "the settings stay under the dialog";
    }
}

TEST(Settings, ElementsPopInOneAfterAnotherAndBackReturnsToTheMenuAtOnce) {
    SettingsScene s;
    s.Start();
    ASSERT_TRUE(s.Menu().IsVisible());
    s.TapOn(s.Menu().settingsButton->Object());
    ASSERT_TRUE(s.Panel().IsVisible());
    EXPECT_FALSE(s.Menu().IsVisible());
    const std::vector<engine::SceneObject*>& elements = s.Panel().animateOpen;
    // An assertion that stops the test, because front() and back() below are undefined on an empty
    // list.
    ASSERT_EQ(elements.size(), 5u);
    EXPECT_EQ(s.Panel().canvasGroup->alpha, 1.0f) << "the panel itself does not fade";
    s.Frames(4); // 0.067 s: the first element is growing, the last still waits for its turn
    EXPECT_GT(elements.front()->transform.LocalScale().x, 0.0f);
    EXPECT_EQ(elements.back()->transform.LocalScale().x, 0.0f);
    s.Seconds(0.8f);
    for (const engine::SceneObject* element : elements)
        EXPECT_FLOAT_EQ(element->transform.LocalScale().x, 1.0f);

    s.TapOn(*s.Panel().buttonBack);
    EXPECT_TRUE(s.Menu().IsVisible());
    EXPECT_FALSE(s.Panel().IsVisible()) << "the way back has no animation";
}

TEST(Settings, TheHapticsSwitchIsHiddenOnlyWhenTheRemoteListEnablesNoPlace) {
    struct Case {
        const char* places;
        bool shown;
    };
    // One enabled place anywhere in the list is enough to keep the switch, and an empty list
    // counts as no place at all. The sound switch must stay in every case.
    for (const Case c : {Case{"[1,1,1,1,1]", true}, Case{"[0,0,1,0,0]", true}, Case{"[0,0,0,0,0]", false},
                         Case{"[]", false}}) {
        SCOPED_TRACE(c.places);
        SettingsScene s;
        game::Obrik::gameConfig().haptic_enabled = c.places;
        s.Start();
        EXPECT_EQ(s.Panel().buttonHaptic->ActiveSelf(), c.shown);
        EXPECT_TRUE(s.Panel().buttonSound->ActiveSelf());
    }
}
