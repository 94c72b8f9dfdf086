/*
 * Pins down how ObrikConfigAccess turns the raw remote values in Obrik::gameConfig() into values
 * the game can use: numbers are clamped, pairs are put in order, and lists are parsed from JSON
 * text with a fallback and a warning when that fails. The tests write a raw field, call the getter
 * and compare the result, often together with the captured log. Most getters follow a changed
 * field at the next call, but the haptic list is held from its first read until Obrik::Reset,
 * which the fixture calls around each test.
 */
#include "game/services/ObrikConfigAccess.h"
#include "game/services/Obrik.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using engine::LogLevel;
using game::Obrik;
using game::ObrikConfigAccess;

namespace {

// Must equal the list written as text in ObrikGameConfig's customize_prices_firstpage default; a
// change to one needs the same change here and in the warning text expected further down.
const std::vector<int> DEFAULT_PRICES{250, 500, 1000, 1500, 2000, 3000, 4000, 5000};

class ObrikConfigAccessTest : public ::testing::Test {
protected:
    void SetUp() override { Obrik::Reset(); }
    void TearDown() override { Obrik::Reset(); }
    testsupport::LogCapture log;
};

} // namespace

TEST_F(ObrikConfigAccessTest, WithNoRemoteDataEveryGetterGivesTheDefaults) {
    EXPECT_EQ(ObrikConfigAccess::GetRateUsAfterLevel(), 2);
    EXPECT_FALSE(ObrikConfigAccess::GetEnvironmentRotationEnabled());
    EXPECT_TRUE(ObrikConfigAccess::GetVisualPresetRotation().empty());
    EXPECT_EQ(ObrikConfigAccess::GetGameWinBasicRewardValues(), std::make_pair(15, 30));
    EXPECT_EQ(ObrikConfigAccess::GetGameWinSpecialRewardValues(), std::make_pair(50, 60));
    EXPECT_EQ(ObrikConfigAccess::GetCustomizeFirstPagePrices(), DEFAULT_PRICES);
    EXPECT_EQ(ObrikConfigAccess::GetHapticEnabledArray(), (std::vector<int>{1, 1, 1, 1, 1}));
    for (int place = 0; place < 5; ++place)
        EXPECT_TRUE(ObrikConfigAccess::IsHapticEnabled(place)) << place;
    EXPECT_FALSE(ObrikConfigAccess::AreAllHapticPlacesDisabled());
    // The default texts must themselves parse, since a fallback would give the same prices but
    // leave a warning here.
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

TEST_F(ObrikConfigAccessTest, RateUsLevelIsClampedToOneThroughAThousand) {
    const std::pair<int, int> cases[] = {{0, 1}, {-5, 1}, {1, 1}, {7, 7}, {1000, 1000}, {5000, 1000}};
    for (const auto& [remote, expected] : cases) {
        SCOPED_TRACE(remote);
        Obrik::gameConfig().rate_us_after_level = remote;
        EXPECT_EQ(ObrikConfigAccess::GetRateUsAfterLevel(), expected);
    }
}

TEST_F(ObrikConfigAccessTest, RewardPairsAreClampedAndAscending) {
    struct Case {
        int min, max;
        std::pair<int, int> expected;
    };
    // Both bounds are held to 5 through 100000 and returned smaller first. {2, 30} becomes {5,
    // 30}; {-1, -9} collapses to {5, 5}; {200000, 3} clamps to 100000 and 5, which are then
    // swapped to {5, 100000}.
    const Case cases[] = {
        {40, 20, {20, 40}}, {2, 30, {5, 30}},         {15, 200000, {15, 100000}},
        {-1, -9, {5, 5}},   {200000, 3, {5, 100000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + "," + std::to_string(c.max));
        auto& config = Obrik::gameConfig();
        // The basic and special pairs get the same raw values because they share the same limits
        // and differ only in their defaults.
        config.reward_gamewinbasic_min = c.min;
        config.reward_gamewinbasic_max = c.max;
        config.reward_gamewinspecial_min = c.min;
        config.reward_gamewinspecial_max = c.max;
        EXPECT_EQ(ObrikConfigAccess::GetGameWinBasicRewardValues(), c.expected);
        EXPECT_EQ(ObrikConfigAccess::GetGameWinSpecialRewardValues(), c.expected);
    }
}

TEST_F(ObrikConfigAccessTest, RotationIsEnabledOnlyByExactlyOne) {
    // The field is a whole number used as a flag, and 2 and -1 show that being non-zero is not
    // enough.
    const std::pair<int, bool> cases[] = {{0, false}, {1, true}, {2, false}, {-1, false}};
    for (const auto& [remote, expected] : cases) {
        SCOPED_TRACE(remote);
        Obrik::gameConfig().environment_rotation_enabled = remote;
        EXPECT_EQ(ObrikConfigAccess::GetEnvironmentRotationEnabled(), expected);
    }
}

TEST_F(ObrikConfigAccessTest, RotationListParsesAndABadTextGivesAnEmptyListWithOneWarning) {
    Obrik::gameConfig().environment_rotation_list = "[2, 0, 1]";
    EXPECT_EQ(ObrikConfigAccess::GetVisualPresetRotation(), (std::vector<int>{2, 0, 1}));
    // Without brackets the text is not a JSON array, so no part of it is used: the result is empty
    // and not {2}.
    Obrik::gameConfig().environment_rotation_list = "2, 0";
    EXPECT_TRUE(ObrikConfigAccess::GetVisualPresetRotation().empty());
    // The earlier valid read adds nothing to this count, so the one warning belongs to the bad
    // text.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count("Failed To parse 2, 0, with default "), 1);
}

TEST_F(ObrikConfigAccessTest, PricesThatAreNotJsonFallBackToTheDefaultsWithOneWarning) {
    Obrik::gameConfig().customize_prices_firstpage = "cheap";
    EXPECT_EQ(ObrikConfigAccess::GetCustomizeFirstPagePrices(), DEFAULT_PRICES);
    ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    // The whole message is compared, so it has to carry both the rejected text and the default
    // list used in its place.
    EXPECT_EQ(log.Lines()[0].text,
              "Failed To parse cheap, with default [250, 500, 1000, 1500, 2000, 3000, 4000, 5000]");
}

TEST_F(ObrikConfigAccessTest, ValidEmptyPriceListStaysEmpty) {
    Obrik::gameConfig().customize_prices_firstpage = "[]";
    // An empty array is a valid answer and must not be mistaken for a failed parse, which would
    // bring back the eight default prices without being asked for.
    EXPECT_TRUE(ObrikConfigAccess::GetCustomizeFirstPagePrices().empty());
    Obrik::gameConfig().customize_prices_firstpage = "[10, 20]";
    EXPECT_EQ(ObrikConfigAccess::GetCustomizeFirstPagePrices(), (std::vector<int>{10, 20}));
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

TEST_F(ObrikConfigAccessTest, HapticListDecidesPlacesAndTheSettingsSwitch) {
    struct Case {
        const char* list;
        std::vector<bool> enabled; // places 0..4
        bool allDisabled;
    };
    // Just the value 1 enables a listed place, so the 2 in [2,1,0,1,1] turns place 0 off, and
    // places past the end of the list are enabled. The switch is judged from the list alone: []
    // and an unreadable text enable each place and still report all disabled, so the two answers
    // are not opposites.
    const Case cases[] = {
        {"[1,0]", {true, false, true, true, true}, false},
        {"[0,0,0,0,0]", {false, false, false, false, false}, true},
        {"[]", {true, true, true, true, true}, true},
        {"[2,1,0,1,1]", {false, true, false, true, true}, false},
        {"broken", {true, true, true, true, true}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        // Forgets the list held from the previous case; otherwise each case would see [1,0].
        Obrik::Reset();
        Obrik::gameConfig().haptic_enabled = c.list;
        for (int place = 0; place < 5; ++place)
            EXPECT_EQ(ObrikConfigAccess::IsHapticEnabled(place), c.enabled[static_cast<std::size_t>(place)])
                << "place " << place;
        EXPECT_EQ(ObrikConfigAccess::AreAllHapticPlacesDisabled(), c.allDisabled);
    }
}

TEST_F(ObrikConfigAccessTest, HapticListKeepsItsFirstReadValue) {
    Obrik::gameConfig().haptic_enabled = "[0,1]";
    EXPECT_FALSE(ObrikConfigAccess::IsHapticEnabled(0));
    Obrik::gameConfig().haptic_enabled = "[1,1]";
    EXPECT_FALSE(ObrikConfigAccess::IsHapticEnabled(0)) << "the list is read once per process";
    // The two-entry array is returned as it was read, without being filled up to five places.
    EXPECT_EQ(ObrikConfigAccess::GetHapticEnabledArray(), (std::vector<int>{0, 1}));
}

TEST_F(ObrikConfigAccessTest, NegativeHapticPlaceIsTreatedAsEnabledInsteadOfReadingOutOfRange) {
    // With each entry 0, a true answer can come only from the range check and not from an entry of
    // the list.
    Obrik::gameConfig().haptic_enabled = "[0,0,0,0,0]";
    EXPECT_TRUE(ObrikConfigAccess::IsHapticEnabled(-1));
}

TEST_F(ObrikConfigAccessTest, EveryReadSeesTheConfigurationAtTheTimeOfTheCall) {
    EXPECT_EQ(ObrikConfigAccess::GetRateUsAfterLevel(), 2);
    Obrik::gameConfig().rate_us_after_level = 9;
    // Contrasts with the haptic list: this field is not cached, so a new value counts without a
    // reset.
    EXPECT_EQ(ObrikConfigAccess::GetRateUsAfterLevel(), 9);
}
