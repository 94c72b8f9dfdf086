/*
 * Checks which pulses HapticFeedback::Emit sends to HapticBridge for a given remote haptic list,
 * stored switch, place and strength. Each test writes the list into Obrik::gameConfig() or the
 * switch into a Prefs store, calls Emit, then reads back what the bridge recorded. The
 * configuration, the store pointer and the recording are reached through static calls and outlive
 * a single test, so the fixture resets them both before and after each one.
 */
#include "game/services/HapticFeedback.h"
#include "engine/platform/HapticBridge.h"
#include "engine/platform/Prefs.h"
#include "game/services/Obrik.h"
#include "game/services/PersistentData.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::HapticBridge;
using game::HapticFeedback;
using game::Obrik;
using game::PersistentData;
using Place = HapticFeedback::Place;

class HapticFeedbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        Obrik::Reset();
        PersistentData::SetStore(&store);
        HapticFeedback::ResetForTests();
        HapticBridge::ClearRecorded();
    }
    void TearDown() override {
        // The static store pointer refers to a member of this fixture, so it is detached here,
        // before the fixture is destroyed.
        PersistentData::SetStore(nullptr);
        Obrik::Reset();
        HapticFeedback::ResetForTests();
        HapticBridge::ClearRecorded();
    }
    // The feedback constant of the one pulse emitted, or nothing when none was.
    std::optional<int> Emitted() const {
        if (HapticBridge::Recorded().empty()) return std::nullopt;
        // A second pulse fails the test without ending it, and the last constant is still returned
        // for the caller's own check.
        EXPECT_EQ(HapticBridge::Recorded().size(), 1u);
        return HapticBridge::Recorded().back().feedbackConstant;
    }
    engine::Prefs store;
};

TEST_F(HapticFeedbackTest, PlacesFollowTheConfigurationAndTheStoredSwitch) {
    const engine::HapticBridge::Constants android = HapticBridge::ReadConstants();
    struct Case {
        const char* list;
        std::optional<int> stored; // "HAPTIC"; nothing stored when empty
        Place place;
        bool emitted;
    };
    // A pulse needs both a place the list allows and a switch that is 1 or not stored; 0 and 2
    // both silence it. With [1,0,0] the entries settle Button, Collectible and Crash, while the
    // two places past the end stay enabled, and [] lets even Crash through.
    const std::vector<Case> cases = {
        {"[1,1,1,1,1]", std::nullopt, Place::Button, true},
        {"[1,1,1,1,1]", 0, Place::Button, false},
        {"[1,1,1,1,1]", 2, Place::Crash, false},
        {"[1,0,0]", 1, Place::Button, true},
        {"[1,0,0]", 1, Place::Collectible, false},
        {"[1,0,0]", 1, Place::Crash, false},
        {"[1,0,0]", 1, Place::StopIntersection, true},
        {"[1,0,0]", 1, Place::IllegalSwipe, true},
        {"[]", 1, Place::Crash, true},
        {"[0,0,0,0,0]", 1, Place::Button, false},
        {"[1,1,1,1,1]", 0, Place::Crash, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " place " + std::to_string(static_cast<int>(c.place)));
        // Drops the list parsed for the previous case. The list is read once, so without this the
        // later cases would run against the first one.
        Obrik::Reset();
        HapticBridge::ClearRecorded();
        engine::Prefs caseStore;
        PersistentData::SetStore(&caseStore);
        Obrik::gameConfig().haptic_enabled = c.list;
        if (c.stored) caseStore.SetInt(PersistentData::DATA_HAPTIC, *c.stored);
        HapticFeedback::Emit(2, c.place);
        EXPECT_EQ(Emitted().has_value(), c.emitted);
        if (c.emitted) {
            EXPECT_EQ(Emitted(), android.virtualKey);
            EXPECT_EQ(HapticBridge::Recorded().back().flags, android.ignoreGlobalSettings);
        }
        // caseStore dies at the end of this iteration, so the pointer goes back to the store that
        // outlives the loop.
        PersistentData::SetStore(&store);
    }
}

TEST_F(HapticFeedbackTest, StrengthIsClampedAndChoosesTheFeedback) {
    const engine::HapticBridge::Constants android = HapticBridge::ReadConstants();
    // The step lies between 0 and 1: -1 gives the same tap as 0, and 5 the same virtualKey as 2.
    const std::vector<std::pair<int, int>> cases = {
        {-1, android.keyboardTap}, {0, android.keyboardTap}, {1, android.virtualKey},
        {2, android.virtualKey},   {5, android.virtualKey},
    };
    for (const auto& [strength, constant] : cases) {
        SCOPED_TRACE(strength);
        HapticBridge::ClearRecorded();
        HapticFeedback::Emit(strength);
        EXPECT_EQ(Emitted(), constant);
    }
    PersistentData::SaveHapticState(false);
    HapticBridge::ClearRecorded();
    HapticFeedback::Emit(1);
    EXPECT_FALSE(Emitted());
}

TEST_F(HapticFeedbackTest, TheListIsReadOnceAndABadOneWarnsAndEnablesEveryPlace) {
    testsupport::LogCapture log;
    Obrik::gameConfig().haptic_enabled = "not a list";
    HapticFeedback::Emit(1, Place::Crash);
    HapticFeedback::Emit(1, Place::Button);
    // Two emits but one warning: the failed parse is remembered too, and its fallback lets both
    // places pulse.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Failed To parse not a list, with default "), 1)
        << log.Dump();
    EXPECT_EQ(HapticBridge::PulseCount(), 2u);
    // Later changes to the configuration are not seen: the list keeps its first-read value.
    Obrik::gameConfig().haptic_enabled = "[0,0,0,0,0]";
    // A list read afresh would block Button and leave the count at 2.
    HapticFeedback::Emit(1, Place::Button);
    EXPECT_EQ(HapticBridge::PulseCount(), 3u);
    EXPECT_TRUE(HapticFeedback::initialized);
}

} // namespace
