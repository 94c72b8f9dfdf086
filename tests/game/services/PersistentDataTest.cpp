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
    GAME_JSON_RECORD(CoinsRecord, coins, trashFill)
    bool operator==(const CoinsRecord&) const = default;
};

struct RotationRecord {
    int levelsWithoutEnvironmentChange;
    int environmentIndex;
    GAME_JSON_RECORD(RotationRecord, levelsWithoutEnvironmentChange, environmentIndex)
    bool operator==(const RotationRecord&) const = default;
};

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
        PersistentData::SetStore(&store);
        PersistentData::ClearStateChangedReferences();
    }
    void TearDown() override {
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
    std::vector<std::string> events;
};

} // namespace

TEST_F(PersistentDataTest, FreshInstallReadsTheDefaults) {
    LogCapture log;
    EXPECT_TRUE(PersistentData::LoadSoundState());
    EXPECT_FALSE(PersistentData::LoadMusicState());
    EXPECT_TRUE(PersistentData::LoadHapticState());
    EXPECT_EQ(PersistentData::LoadPlayerName(), "");
    EXPECT_EQ(PersistentData::LoadJsonData<CoinsRecord>("GAMECONTROLLER_DATA_KEY"), (CoinsRecord{0, 0.0f}));
    EXPECT_EQ(PersistentData::LoadJsonData<RotationRecord>("VISUAL_DATA"), (RotationRecord{0, 0}));
    EXPECT_EQ(PersistentData::LoadJsonData<DebugRecord>("DEBUGUI_VALUES"), (DebugRecord{0, false, 0.0f}));

    PersistentData::LoadInitialStates();
    EXPECT_EQ(store.GetInt("__FIRST__LAUNCH__", -1), 0);
    // Later starts leave the marker alone and write nothing.
    store.Flush();
    PersistentData::LoadInitialStates();
    EXPECT_EQ(store.GetInt("__FIRST__LAUNCH__", -1), 0);
    EXPECT_FALSE(store.IsDirty());
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

TEST_F(PersistentDataTest, TogglesStoreTheNegationAndOnlySoundAndMusicAnnounceIt) {
    RecordSettingsEvents();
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
    EXPECT_EQ(events, (std::vector<std::string>{"music:on", "sound:on"}));
}

TEST_F(PersistentDataTest, LoadInitialStatesAnnouncesMusicBeforeSound) {
    store.SetInt("MUSIC", 1);
    store.SetInt("SOUND", 0);
    // Subscribed sound first: the order comes from the service, not from the subscriptions.
    RecordSettingsEvents();
    PersistentData::LoadInitialStates();
    EXPECT_EQ(events, (std::vector<std::string>{"music:on", "sound:off"}));
}

TEST_F(PersistentDataTest, BooleanSettingsAreOnExactlyWhenTheStoredValueIsOne) {
    struct Case {
        int stored;
        bool on;
    };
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
        EXPECT_EQ(store.GetString("PLAYER_NAME", "missing"), c.stored);
        EXPECT_EQ(names, (std::vector<std::string>{c.stored}));
    }
}

TEST_F(PersistentDataTest, RecordsAreStoredAsCompactJsonInFieldOrder) {
    PersistentData::SaveJsonData(CoinsRecord{120, 0.5f}, "GAMECONTROLLER_DATA_KEY");
    PersistentData::SaveJsonData(RotationRecord{3, 1}, "VISUAL_DATA");
    PersistentData::SaveJsonData(DebugRecord{2, true, 1.25f}, "DEBUGUI_VALUES");
    EXPECT_EQ(store.GetString("GAMECONTROLLER_DATA_KEY"), R"({"coins":120,"trashFill":0.5})");
    EXPECT_EQ(store.GetString("VISUAL_DATA"), R"({"levelsWithoutEnvironmentChange":3,"environmentIndex":1})");
    EXPECT_EQ(store.GetString("DEBUGUI_VALUES"),
              R"({"antialiasing":2,"devCustomize":true,"peepScale":1.25})");

    const CoinsRecord awkward{std::numeric_limits<int>::min(), 0.1f};
    PersistentData::SaveJsonData(awkward, "GAMECONTROLLER_DATA_KEY");
    EXPECT_EQ(PersistentData::LoadJsonData<CoinsRecord>("GAMECONTROLLER_DATA_KEY"), awkward);
    EXPECT_EQ(PersistentData::LoadJsonData<RotationRecord>("VISUAL_DATA"), (RotationRecord{3, 1}));
    EXPECT_EQ(PersistentData::LoadJsonData<DebugRecord>("DEBUGUI_VALUES"), (DebugRecord{2, true, 1.25f}));
}

TEST_F(PersistentDataTest, MissingMembersReadAsZero) {
    LogCapture log;
    store.SetString("GAMECONTROLLER_DATA_KEY", R"({"coins":5,"unknown":[1]})");
    EXPECT_EQ(PersistentData::LoadJsonData<CoinsRecord>("GAMECONTROLLER_DATA_KEY"), (CoinsRecord{5, 0.0f}));
    store.SetString("GAMECONTROLLER_DATA_KEY", "{}");
    EXPECT_EQ(PersistentData::LoadJsonData<CoinsRecord>("GAMECONTROLLER_DATA_KEY"), (CoinsRecord{0, 0.0f}));
    // A key holding an integer is no record text; it reads like a missing key.
    store.SetInt("GAMECONTROLLER_DATA_KEY", 3);
    EXPECT_EQ(PersistentData::LoadJsonData<CoinsRecord>("GAMECONTROLLER_DATA_KEY"), (CoinsRecord{0, 0.0f}));
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

// The fault: a stored text that did not parse had no defined result. It now reads as the all-zero record
// with one warning naming the key, and the next save replaces it.
TEST_F(PersistentDataTest, UnreadableRecordWarnsOnceAndIsReplacedByTheNextSave) {
    const char* texts[] = {
        "{oops",
        "",
        R"({"coins":120,"trashF)",
        "[1,2]",
        "42",
        R"("text")",
        R"({"coins":"many"})",
        R"({"coins":[1],"trashFill":0.5})",
        R"({"coins":1e20})",
        R"({"coins":4294967296})",
        R"({"coins":1,"trashFill":"half"})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        store.SetString("GAMECONTROLLER_DATA_KEY", text);
        store.SetString("LEVEL_DATA", R"({"coins":9})");
        LogCapture log;
        EXPECT_EQ(PersistentData::LoadJsonData<CoinsRecord>("GAMECONTROLLER_DATA_KEY"),
                  (CoinsRecord{0, 0.0f}));
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.Dump();
        EXPECT_EQ(log.Count(LogLevel::Warning, "GAMECONTROLLER_DATA_KEY"), 1) << log.Dump();

        log.Clear();
        PersistentData::SaveJsonData(CoinsRecord{7, 0.25f}, "GAMECONTROLLER_DATA_KEY");
        EXPECT_EQ(PersistentData::LoadJsonData<CoinsRecord>("GAMECONTROLLER_DATA_KEY"),
                  (CoinsRecord{7, 0.25f}));
        EXPECT_EQ(store.GetString("LEVEL_DATA"), R"({"coins":9})");
        EXPECT_TRUE(log.Lines().empty()) << log.Dump();
    }

    // A number where a boolean belongs.
    store.SetString("DEBUGUI_VALUES", R"({"antialiasing":2,"devCustomize":1})");
    LogCapture log;
    EXPECT_EQ(PersistentData::LoadJsonData<DebugRecord>("DEBUGUI_VALUES"), (DebugRecord{0, false, 0.0f}));
    EXPECT_EQ(log.Count(LogLevel::Warning, "DEBUGUI_VALUES"), 1) << log.Dump();
}

// A float that is not finite is written as JSON null; null reads as zero for that field alone, so the
// record stays readable and the player keeps the other fields (coins).
TEST_F(PersistentDataTest, NonFiniteFloatCostsOnlyItsOwnField) {
    LogCapture log;
    PersistentData::SaveJsonData(CoinsRecord{300, std::numeric_limits<float>::quiet_NaN()},
                                 "GAMECONTROLLER_DATA_KEY");
    EXPECT_EQ(PersistentData::LoadJsonData<CoinsRecord>("GAMECONTROLLER_DATA_KEY"), (CoinsRecord{300, 0.0f}));
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

TEST_F(PersistentDataTest, SavingUnderOneKeyNeverTouchesAnother) {
    PersistentData::SaveSoundState(false);
    PersistentData::SavePlayerName("Kim");
    PersistentData::SaveJsonData(CoinsRecord{120, 0.5f}, "GAMECONTROLLER_DATA_KEY");
    PersistentData::SaveJsonData(RotationRecord{3, 1}, "VISUAL_DATA");
    store.SetString("UNLOCK_SYSTEM_UNLOCKLIST", R"(["Starter"])");
    const std::string before = store.Serialise();

    PersistentData::SaveJsonData(RotationRecord{4, 2}, "LEVEL_DATA");
    PersistentData::SaveJsonData(CoinsRecord{121, 0.75f}, "GAMECONTROLLER_DATA_KEY");
    PersistentData::SaveJsonData(CoinsRecord{120, 0.5f}, "GAMECONTROLLER_DATA_KEY");
    store.DeleteKey("LEVEL_DATA");
    EXPECT_EQ(store.Serialise(), before);
}

TEST_F(PersistentDataTest, SettingsAndRecordsSurviveARestart) {
    TempDir dir;
    {
        engine::Prefs file;
        file.Load(dir / "prefs.json");
        PersistentData::SetStore(&file);
        PersistentData::LoadInitialStates();
        PersistentData::SaveMusicState(true);
        PersistentData::SavePlayerName("Kim Lee");
        PersistentData::SaveJsonData(CoinsRecord{120, 0.5f}, "GAMECONTROLLER_DATA_KEY");
        ASSERT_TRUE(file.Flush());
        PersistentData::SetStore(nullptr);
    }
    engine::Prefs file;
    ASSERT_EQ(file.Load(dir / "prefs.json"), engine::Prefs::LoadResult::Loaded);
    PersistentData::SetStore(&file);
    EXPECT_TRUE(PersistentData::LoadMusicState());
    EXPECT_EQ(PersistentData::LoadPlayerName(), "KimLee");
    EXPECT_EQ(PersistentData::LoadJsonData<CoinsRecord>("GAMECONTROLLER_DATA_KEY"), (CoinsRecord{120, 0.5f}));
    EXPECT_EQ(file.GetInt("__FIRST__LAUNCH__", -1), 0);
    PersistentData::SetStore(&store);
}
