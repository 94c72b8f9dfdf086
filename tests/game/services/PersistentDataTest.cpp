/*
 * Checks the static persistence service that keeps the player's settings, name and JSON records in
 * a key-value store. The fixture lends the service a fresh store for each test and takes it back
 * afterwards, because the store pointer and the listeners are static and would otherwise carry
 * over. Tests write through the service and read the raw keys, or write raw keys and read through
 * the service, so they pin the stored format as well as the behaviour. Captured log lines separate
 * ordinary input, which must stay silent, from damaged input, which must warn. Real files appear
 * only where copies or a restart matter.
 */
#include "game/services/PersistentData.h"
#include "engine/platform/Prefs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using engine::LogLevel;
using game::PersistentData;
using testsupport::LogCapture;
using testsupport::TempDir;

namespace {

// Records shaped like the game's own.
struct CoinsRecord {
    int coins;
    float trashFill;
    // The order of the fields here is their order in the stored text, which the compact JSON test
    // compares character by character.
    GAME_JSON_RECORD(CoinsRecord, coins, trashFill)
    bool operator==(const CoinsRecord&) const = default;
};

struct RotationRecord {
    int levelsWithoutEnvironmentChange;
    int environmentIndex;
    GAME_JSON_RECORD(RotationRecord, levelsWithoutEnvironmentChange, environmentIndex)
    bool operator==(const RotationRecord&) const = default;
};

// The one record here with a boolean, so it shows how a bool is written and that a number is
// refused in its place.
struct DebugRecord {
    int antialiasing;
    bool devCustomize;
    float peepScale;
    GAME_JSON_RECORD(DebugRecord, antialiasing, devCustomize, peepScale)
    bool operator==(const DebugRecord&) const = default;
};

class PersistentDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The service keeps a pointer to a member of this fixture, so TearDown must withdraw it
        // before the fixture is destroyed.
        PersistentData::SetStore(&store);
        PersistentData::ClearStateChangedReferences();
    }
    void TearDown() override {
        // The listeners added by RecordSettingsEvents capture this fixture and never expire by
        // themselves. Left in place, a settings change in a later test would push into a destroyed
        // vector.
        PersistentData::ClearStateChangedReferences();
        PersistentData::SetStore(nullptr);
    }
    // Records every settings event as "<event>:<value>".
    void RecordSettingsEvents() {
        PersistentData::OnSoundStateChanged.SubscribeForever(
            [this](bool on) { events.push_back(std::string("sound:") + (on ? "on" : "off")); });
        PersistentData::OnMusicStateChanged.SubscribeForever(
            [this](bool on) { events.push_back(std::string("music:") + (on ? "on" : "off")); });
    }
    engine::Prefs store;
    // Stays empty until a test calls RecordSettingsEvents, so an empty list proves silence only
    // after that call.
    std::vector<std::string> events;
};

} // namespace

TEST_F(PersistentDataTest, FreshInstallReadsTheDefaults) {
    // Spans the whole test: a key that was never stored is not a damaged record and must not
    // produce a warning.
    LogCapture log;
    EXPECT_TRUE(PersistentData::LoadSoundState());
    EXPECT_FALSE(PersistentData::LoadMusicState());
    EXPECT_TRUE(PersistentData::LoadHapticState());
    EXPECT_EQ(PersistentData::LoadPlayerName(), "");
    EXPECT_EQ(PersistentData::LoadJsonData<CoinsRecord>("GAMECONTROLLER_DATA_KEY"), (CoinsRecord{0, 0.0f}));
    EXPECT_EQ(PersistentData::LoadJsonData<RotationRecord>("VISUAL_DATA"), (RotationRecord{0, 0}));
    EXPECT_EQ(PersistentData::LoadJsonData<DebugRecord>("DEBUGUI_VALUES"), (DebugRecord{0, false, 0.0f}));

    PersistentData::LoadInitialStates();
    // The fallback of -1 tells a marker stored as 0 from a marker that is absent.
    EXPECT_EQ(store.GetInt("__FIRST__LAUNCH__", -1), 0);
    // Later starts leave the marker alone and write nothing.
    store.Flush();
    // The flush has cleared the dirty mark left by the first call, so the store can only be dirty
    // below if this second call writes something.
    PersistentData::LoadInitialStates();
    EXPECT_EQ(store.GetInt("__FIRST__LAUNCH__", -1), 0);
    EXPECT_FALSE(store.IsDirty());
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

TEST_F(PersistentDataTest, TogglesStoreTheNegationAndOnlySoundAndMusicAnnounceIt) {
    RecordSettingsEvents();
    // With nothing stored, sound counts as on, so the first toggle returns the new state, false,
    // and stores 0. Music starts off and goes the other way, to true and 1.
    EXPECT_FALSE(PersistentData::ToggleSoundState());
    EXPECT_EQ(store.GetInt("SOUND", -1), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"sound:off"}));

    events.clear();
    EXPECT_FALSE(PersistentData::ToggleHapticState());
    EXPECT_EQ(store.GetInt("HAPTIC", -1), 0);
    EXPECT_TRUE(events.empty());

    EXPECT_TRUE(PersistentData::ToggleMusicState());
    EXPECT_EQ(store.GetInt("MUSIC", -1), 1);
    EXPECT_TRUE(PersistentData::ToggleSoundState());
    EXPECT_TRUE(PersistentData::ToggleHapticState());
    EXPECT_EQ(store.GetInt("HAPTIC", -1), 1);
    // The list was last cleared before the first haptic toggle, so it spans both haptic toggles
    // and still holds only the music and sound events.
    EXPECT_EQ(events, (std::vector<std::string>{"music:on", "sound:on"}));
}

TEST_F(PersistentDataTest, LoadInitialStatesAnnouncesMusicBeforeSound) {
    store.SetInt("MUSIC", 1);
    store.SetInt("SOUND", 0);
    // Subscribed sound first: the order comes from the service, not from the subscriptions.
    RecordSettingsEvents();
    // Nothing changes here: the call announces the stored values as they are, so that listeners
    // can take up their starting state.
    PersistentData::LoadInitialStates();
    EXPECT_EQ(events, (std::vector<std::string>{"music:on", "sound:off"}));
}

TEST_F(PersistentDataTest, BooleanSettingsAreOnExactlyWhenTheStoredValueIsOne) {
    struct Case {
        int stored;
        bool on;
    };
    // The values 2 and -1 tell a comparison with 1 from a test for non-zero, which would read both
    // as on.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.stored);
        store.SetInt("SOUND", c.stored);
        store.SetInt("MUSIC", c.stored);
        store.SetInt("HAPTIC", c.stored);
        EXPECT_EQ(PersistentData::LoadSoundState(), c.on);
        EXPECT_EQ(PersistentData::LoadMusicState(), c.on);
        EXPECT_EQ(PersistentData::LoadHapticState(), c.on);
    }
    // An odd stored value is replaced by 1 or 0 at the next toggle.
    store.SetInt("HAPTIC", 2);
    // The stored 2 reads as off, so its negation is on and 1 is written. Arithmetic on the raw
    // number would not give that result.
    EXPECT_TRUE(PersistentData::ToggleHapticState());
    EXPECT_EQ(store.GetInt("HAPTIC"), 1);
}

TEST_F(PersistentDataTest, ClearingStateReferencesKeepsNameSubscribers) {
    RecordSettingsEvents();
    std::vector<std::string> names;
    auto nameSubscription =
        PersistentData::OnNameChanged.Subscribe([&](const std::string& n) { names.push_back(n); });
    PersistentData::ClearStateChangedReferences();
    EXPECT_FALSE(PersistentData::OnSoundStateChanged.HasSubscribers());
    EXPECT_FALSE(PersistentData::OnMusicStateChanged.HasSubscribers());
    // Saving with the listeners gone checks the effect of the clearing as well as what
    // HasSubscribers reports. The name event lies outside the clearing and must still arrive.
    PersistentData::SaveSoundState(false);
    PersistentData::SaveMusicState(true);
    PersistentData::SavePlayerName("Kim");
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(names, (std::vector<std::string>{"Kim"}));
}

TEST_F(PersistentDataTest, PlayerNameIsStoredWithoutWhitespace) {
    std::vector<std::string> names;
    auto subscription =
        PersistentData::OnNameChanged.Subscribe([&](const std::string& n) { names.push_back(n); });
    struct Case {
        const char* given;
        const char* stored;
    };
    // The cases build on each other, since each starts with the name the one before it left. The
    // empty name needs "Ann" in the store to show that it is kept, whereas a name of spaces is
    // stripped to nothing and does replace it.
    const Case cases[] = {
        {"Ann Lee", "AnnLee"},
        {"  \tAnn  Lee \n", "AnnLee"},
        {"Ann", "Ann"},
        // An empty name keeps the stored one and still announces it.
        {"", "Ann"},
        {"   ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        names.clear();
        PersistentData::SavePlayerName(c.given);
        EXPECT_EQ(PersistentData::LoadPlayerName(), c.stored);
        // The fallback "missing" would show up if the key had been removed, so a name stripped to
        // nothing must be stored as an empty text.
        EXPECT_EQ(store.GetString("PLAYER_NAME", "missing"), c.stored);
        // Listeners get the name as stored, without whitespace, and exactly once for each save.
        EXPECT_EQ(names, (std::vector<std::string>{c.stored}));
    }
}

TEST_F(PersistentDataTest, RecordsAreStoredAsCompactJsonInFieldOrder) {
    // The fractions 0.5 and 1.25 are exact in binary, so their decimal text is short and can be
    // compared literally.
    PersistentData::SaveJsonData(CoinsRecord{120, 0.5f}, "GAMECONTROLLER_DATA_KEY");
    PersistentData::SaveJsonData(RotationRecord{3, 1}, "VISUAL_DATA");
    PersistentData::SaveJsonData(DebugRecord{2, true, 1.25f}, "DEBUGUI_VALUES");
    EXPECT_EQ(store.GetString("GAMECONTROLLER_DATA_KEY"), R"({"coins":120,"trashFill":0.5})");
    EXPECT_EQ(store.GetString("VISUAL_DATA"), R"({"levelsWithoutEnvironmentChange":3,"environmentIndex":1})");
    EXPECT_EQ(store.GetString("DEBUGUI_VALUES"),
              R"({"antialiasing":2,"devCustomize":true,"peepScale":1.25})");

    // The smallest int has no positive counterpart and 0.1 has no exact binary form. The defaulted
    // comparison is exact, so the text must carry enough digits to give back the very same float.
    const CoinsRecord awkward{std::numeric_limits<int>::min(), 0.1f};
    PersistentData::SaveJsonData(awkward, "GAMECONTROLLER_DATA_KEY");
    EXPECT_EQ(PersistentData::LoadJsonData<CoinsRecord>("GAMECONTROLLER_DATA_KEY"), awkward);
    EXPECT_EQ(PersistentData::LoadJsonData<RotationRecord>("VISUAL_DATA"), (RotationRecord{3, 1}));
    EXPECT_EQ(PersistentData::LoadJsonData<DebugRecord>("DEBUGUI_VALUES"), (DebugRecord{2, true, 1.25f}));
}

TEST_F(PersistentDataTest, MissingMembersReadAsZero) {
    LogCapture log;
    // An unknown member is skipped and an absent one reads as zero, both without a warning. That
    // lets records gain or lose fields; only a member that is present with an unfit value counts
    // as damage.
    store.SetString("GAMECONTROLLER_DATA_KEY", R"({"coins":5,"unknown":[1]})");
    EXPECT_EQ(PersistentData::LoadJsonData<CoinsRecord>("GAMECONTROLLER_DATA_KEY"), (CoinsRecord{5, 0.0f}));
    store.SetString("GAMECONTROLLER_DATA_KEY", "{}");
    EXPECT_EQ(PersistentData::LoadJsonData<CoinsRecord>("GAMECONTROLLER_DATA_KEY"), (CoinsRecord{0, 0.0f}));
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

// A stored text that is no record reads as the all-zero record; a record with members that cannot be read
// keeps every field it can. Either way one warning names the key (and the fields), a copy of the stored
// text is kept beside the store, and the next save replaces the text.
TEST_F(PersistentDataTest, UnreadableRecordKeepsWhatItCanAndACopyOfTheRest) {
    struct Case {
        const char* text;
        // What the load must return: zero for the fields that cannot be read, the stored value for
        // the others.
        CoinsRecord read;
        const char* named; // in the warning
    };
    // The numbers sit just outside what a field can hold: 4294967296 is 2 to the 32nd and would
    // wrap to 0 in 32 bits, -2147483649 is one below the smallest int, and 1e39 exceeds the
    // largest float, about 3.4e38. A fraction such as 12.5 is refused for an int, not cut to 12.
    const Case cases[] = {
        {"{oops", {0, 0.0f}, "not valid JSON"},
        {"", {0, 0.0f}, "not valid JSON"},
        {R"({"coins":120,"trashF)", {0, 0.0f}, "not valid JSON"},
        {"[1,2]", {0, 0.0f}, "not a JSON object"},
        {"42", {0, 0.0f}, "not a JSON object"},
        {R"("text")", {0, 0.0f}, "not a JSON object"},
        {R"({"coins":"many"})", {0, 0.0f}, "coins: cannot be read"},
        {R"({"coins":[1],"trashFill":0.5})", {0, 0.5f}, "coins: cannot be read"},
        {R"({"coins":1e20,"trashFill":0.75})", {0, 0.75f}, "coins: cannot be read"},
        {R"({"coins":4294967296,"trashFill":0.25})", {0, 0.25f}, "coins: cannot be read"},
        {R"({"coins":-2147483649})", {0, 0.0f}, "coins: cannot be read"},
        {R"({"coins":12.5})", {0, 0.0f}, "coins: cannot be read"},
        {R"({"coins":1,"trashFill":"half"})", {1, 0.0f}, "trashFill: cannot be read"},
        {R"({"coins":1,"trashFill":1e39})", {1, 0.0f}, "trashFill: cannot be read"},
        {R"({"coins":true,"trashFill":{}})", {0, 0.0f}, "coins, trashFill: cannot be read"},
    };
    TempDir dir;
    // Loading ties the store to a path, and the copies of damaged texts are named after that path.
    // The file does not exist yet, hence Fresh.
    ASSERT_EQ(store.Load(dir / "prefs.json"), engine::Prefs::LoadResult::Fresh);
    // Runs on across the cases, because every new damaged text under the key gets the next number:
    // "{oops" goes to damaged-1 and the fifteenth case to damaged-15.
    int copies = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        store.SetString("GAMECONTROLLER_DATA_KEY", c.text);
        // A neighbouring record that must come through the damaged read and the save after it
        // unchanged.
        store.SetString("LEVEL_DATA", R"({"coins":9})");
        LogCapture log;
        EXPECT_EQ(PersistentData::LoadJsonData<CoinsRecord>("GAMECONTROLLER_DATA_KEY"), c.read);
        // One warning for each read, however many fields are bad: the last case names coins and
        // trashFill together in a single line.
        ASSERT_EQ(log.Count(LogLevel::Warning), 1) << log.Dump();
        EXPECT_EQ(log.Count(LogLevel::Warning, "GAMECONTROLLER_DATA_KEY"), 1) << log.Dump();
        EXPECT_EQ(log.Count(LogLevel::Warning, c.named), 1) << log.Dump();
        const auto copy = dir / ("prefs.json.GAMECONTROLLER_DATA_KEY.damaged-" + std::to_string(++copies));
        EXPECT_EQ(log.Count(LogLevel::Warning, copy.string()), 1) << log.Dump();
        // The copy holds the stored text byte for byte, including the case where that text is
        // empty.
        EXPECT_EQ(TempDir::ReadFile(copy), c.text);

        // Reading it again keeps no second copy of the same text.
        log.Clear();
        EXPECT_EQ(PersistentData::LoadJsonData<CoinsRecord>("GAMECONTROLLER_DATA_KEY"), c.read);
        // Looks for the next free number: after the first case, damaged-2 must not exist.
        EXPECT_FALSE(std::filesystem::exists(
            dir / ("prefs.json.GAMECONTROLLER_DATA_KEY.damaged-" + std::to_string(copies + 1))));

        log.Clear();
        // A save writes the whole text anew, so nothing of the damage remains and the next read
        // gives no warning.
        PersistentData::SaveJsonData(CoinsRecord{7, 0.25f}, "GAMECONTROLLER_DATA_KEY");
        EXPECT_EQ(PersistentData::LoadJsonData<CoinsRecord>("GAMECONTROLLER_DATA_KEY"),
                  (CoinsRecord{7, 0.25f}));
        EXPECT_EQ(store.GetString("LEVEL_DATA"), R"({"coins":9})");
        EXPECT_TRUE(log.Lines().empty()) << log.Dump();
    }

    // A record stored as a plain number, and a number where a boolean belongs.
    LogCapture log;
    // Here the key holds a number and not a text, so there is no JSON to parse. The warning has
    // its own wording for this.
    store.SetInt("GAMECONTROLLER_DATA_KEY", 3);
    EXPECT_EQ(PersistentData::LoadJsonData<CoinsRecord>("GAMECONTROLLER_DATA_KEY"), (CoinsRecord{0, 0.0f}));
    EXPECT_EQ(log.Count(LogLevel::Warning, "GAMECONTROLLER_DATA_KEY: the stored record is unreadable (stored "
                                           "as a number, not a record)"),
              1)
        << log.Dump();
    store.SetString("DEBUGUI_VALUES", R"({"antialiasing":2,"devCustomize":1})");
    // Only devCustomize is refused, because 1 is not a JSON boolean. The 2 before it is kept, and
    // the absent peepScale reads as zero without being named in the warning.
    EXPECT_EQ(PersistentData::LoadJsonData<DebugRecord>("DEBUGUI_VALUES"), (DebugRecord{2, false, 0.0f}));
    EXPECT_EQ(log.Count(LogLevel::Warning, "DEBUGUI_VALUES: devCustomize: cannot be read"), 1) << log.Dump();
}

// A whole number where a float belongs is an ordinary float: its range is checked without a conversion
// that is undefined (a debug build once read 500 coins beside it as 16).
TEST_F(PersistentDataTest, WholeNumbersReadIntoFloatFieldsExactly) {
    LogCapture log;
    // The three texts mean the same record. 500.0 is accepted for an int because it has no
    // fractional part, unlike 12.5 in the test above, and the order of the members does not
    // matter.
    for (const char* text : {R"({"coins":500,"trashFill":1})", R"({"coins":500.0,"trashFill":1.0})",
                             R"({"trashFill":1,"coins":500})"}) {
        SCOPED_TRACE(text);
        store.SetString("GAMECONTROLLER_DATA_KEY", text);
        EXPECT_EQ(PersistentData::LoadJsonData<CoinsRecord>("GAMECONTROLLER_DATA_KEY"),
                  (CoinsRecord{500, 1.0f}));
    }
    store.SetString("DEBUGUI_VALUES",
                    R"({"antialiasing":2,"devCustomize":true,"peepScale":18446744073709551615})");
    // The stored number is the largest unsigned 64-bit integer, 2 to the 64th minus 1. The nearest
    // float is 2 to the 64th, and the literal here rounds to it as well, so the exact comparison
    // holds.
    EXPECT_EQ(PersistentData::LoadJsonData<DebugRecord>("DEBUGUI_VALUES"),
              (DebugRecord{2, true, 18446744073709551615.0f}));
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

// A float that is not finite is written as JSON null; null reads as zero for that field alone, so the
// record stays readable and the player keeps the other fields (coins).
TEST_F(PersistentDataTest, NonFiniteFloatCostsOnlyItsOwnField) {
    LogCapture log;
    PersistentData::SaveJsonData(CoinsRecord{300, std::numeric_limits<float>::quiet_NaN()},
                                 "GAMECONTROLLER_DATA_KEY");
    EXPECT_EQ(PersistentData::LoadJsonData<CoinsRecord>("GAMECONTROLLER_DATA_KEY"), (CoinsRecord{300, 0.0f}));
    // Silence here shows that null is accepted as zero and not treated as a member that cannot be
    // read, which would warn.
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

TEST_F(PersistentDataTest, SavingUnderOneKeyNeverTouchesAnother) {
    PersistentData::SaveSoundState(false);
    PersistentData::SavePlayerName("Kim");
    PersistentData::SaveJsonData(CoinsRecord{120, 0.5f}, "GAMECONTROLLER_DATA_KEY");
    PersistentData::SaveJsonData(RotationRecord{3, 1}, "VISUAL_DATA");
    store.SetString("UNLOCK_SYSTEM_UNLOCKLIST", R"(["Starter"])");
    // The whole store as text, so a change to any key shows up and not just to those this test
    // names.
    const std::string before = store.Serialise();

    PersistentData::SaveJsonData(RotationRecord{4, 2}, "LEVEL_DATA");
    PersistentData::SaveJsonData(CoinsRecord{121, 0.75f}, "GAMECONTROLLER_DATA_KEY");
    // Brings the coins back from 121 to 120. Once LEVEL_DATA is deleted too, the store can match
    // the earlier text only if no other key was touched.
    PersistentData::SaveJsonData(CoinsRecord{120, 0.5f}, "GAMECONTROLLER_DATA_KEY");
    store.DeleteKey("LEVEL_DATA");
    EXPECT_EQ(store.Serialise(), before);
}

TEST_F(PersistentDataTest, SettingsAndRecordsSurviveARestart) {
    TempDir dir;
    {
        // The first run of the game. This object is gone before the second one loads, so whatever
        // is read later must have come through the file.
        engine::Prefs file;
        file.Load(dir / "prefs.json");
        PersistentData::SetStore(&file);
        PersistentData::LoadInitialStates();
        PersistentData::SaveMusicState(true);
        PersistentData::SavePlayerName("Kim Lee");
        PersistentData::SaveJsonData(CoinsRecord{120, 0.5f}, "GAMECONTROLLER_DATA_KEY");
        ASSERT_TRUE(file.Flush());
        // The service must let go of the local store before the closing brace destroys it.
        PersistentData::SetStore(nullptr);
    }
    engine::Prefs file;
    // Loaded, and not Fresh, shows that the flush really produced a file that can be read back.
    ASSERT_EQ(file.Load(dir / "prefs.json"), engine::Prefs::LoadResult::Loaded);
    PersistentData::SetStore(&file);
    EXPECT_TRUE(PersistentData::LoadMusicState());
    EXPECT_EQ(PersistentData::LoadPlayerName(), "KimLee");
    EXPECT_EQ(PersistentData::LoadJsonData<CoinsRecord>("GAMECONTROLLER_DATA_KEY"), (CoinsRecord{120, 0.5f}));
    EXPECT_EQ(file.GetInt("__FIRST__LAUNCH__", -1), 0);
    // The local store dies when this body ends, which is before TearDown runs, so the service goes
    // back to the fixture's store here.
    PersistentData::SetStore(&store);
}
