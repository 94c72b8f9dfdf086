/*
 * Checks how owned skins and the worn skin are kept as names in a store, repaired when the records
 * are missing or damaged, and announced to listeners, and then how pages are read from JSON.
 * UnlockWorld supplies the pages and the store; Setup reads the records and applies the remote
 * prices, and GetSelectedItem turns the stored name into a skin. The pages must be in place before
 * Setup runs. The store, the Obrik configuration and StaticHelper are static state, which the
 * world sets on entry and clears on exit.
 */
#include "game/customize/UnlockSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Prefs.h"
#include "game/boat/BoatVisualData.h"
#include "game/core/StaticHelper.h"
#include "game/customize/UnlockPagesFile.h"
#include "game/services/Obrik.h"
#include "game/services/ObrikGameConfig.h"
#include "game/services/PersistentData.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using game::UnlockSystem;
using Type = UnlockSystem::UNLOCK_TYPE;

const std::filesystem::path DATA = std::filesystem::path(RIVERSWEEP_SOURCE_DIR) / "data";

// Makes a new object per call, so two skins named "duck" share a name but not a pointer. Tests use
// this to tell a match by name from a match by identity.
UnlockSystem::Item Skin(const std::string& name) {
    auto skin = std::make_shared<game::BoatVisualData>();
    skin->name = name;
    return skin;
}

// An unlock system in a scene, over a memory-only store that outlives it: a coin page of four skins (the
// starter first) and a coming-soon page. `Restart` builds a new one over the same store, as the next launch
// of the game would.
struct UnlockWorld {
    // The store has to be set before a component can read from it. Setup is left to the test,
    // which can first fill the store, change the configuration or start capturing the log.
    UnlockWorld() {
        game::PersistentData::SetStore(&prefs);
        game::Obrik::gameConfig() = game::ObrikGameConfig{};
        Restart(false);
    }
    // The static pointers lead into this world's members. They are cleared here, while those
    // members still exist, so that nothing later follows them to destroyed objects.
    ~UnlockWorld() {
        game::StaticHelper::Clear();
        game::PersistentData::SetStore(nullptr);
        game::Obrik::gameConfig() = game::ObrikGameConfig{};
    }

    // A fresh component with the same pages; Setup only when asked.
    UnlockSystem& Restart(bool setup = true) {
        // The constructor's call finds no system yet; later calls remove the old component first,
        // so that two of them do not work over the same store.
        if (system) system->Object().Destroy();
        fixture.Frames(1);
        system = &fixture.Scene().CreateObject("UnlockSystem").AddComponent<UnlockSystem>();
        game::StaticHelper::unlockSystem = system;
        system->starter = tug;
        UnlockSystem::Page coins;
        coins.id = "Boats";
        coins.unlockType = Type::Coins;
        coins.items = {tug, canoe, duck, raft};
        // Prices go by an item's position on the page, the starter included: canoe is at 1 and
        // costs 20 and 2 here. The raft at 3 lies past the end of both lists.
        coins.requirements_0 = {10, 20, 30};
        coins.requirements_1 = {1, 2, 3};
        UnlockSystem::Page soon;
        soon.id = "Soon";
        soon.unlockType = Type::ComingSoon;
        system->pages = {coins, soon};
        // The count starts again and the listener is attached before Setup, so an announcement
        // made by Setup is counted and those of the earlier component are not.
        changes = 0;
        subscription = system->OnDataChanged.Subscribe([this] { ++changes; });
        if (setup) system->Setup();
        return *system;
    }

    // The default text tells a missing record from one that holds an empty string.
    std::string StoredList() const { return prefs.GetString(UnlockSystem::KEY_UNLOCK_LIST, "(none)"); }
    std::string StoredSelection() const { return prefs.GetString(UnlockSystem::KEY_SELECTED_ITEM, "(none)"); }

    // Members are destroyed in reverse order: the subscription goes while the system it listens to
    // still exists, and the store goes last, after the scene. Moving these declarations changes
    // that order.
    engine::Prefs prefs;
    testsupport::SceneFixture fixture;
    UnlockSystem::Item tug = Skin("tug"), canoe = Skin("canoe"), duck = Skin("duck"), raft = Skin("raft");
    UnlockSystem* system = nullptr;
    engine::Subscription subscription;
    int changes = 0;
};

TEST(UnlockSystem, AFreshInstallOwnsAndWearsTheStarter) {
    UnlockWorld world;
    testsupport::LogCapture log;
    world.system->Setup();

    EXPECT_EQ(world.system->unlockedItems, std::vector<std::string>{"tug"});
    EXPECT_EQ(world.system->selectedItem, "tug");
    EXPECT_EQ(world.StoredList(), "[\"tug\"]");
    EXPECT_EQ(world.StoredSelection(), "tug");
    // Unlocking the starter and selecting it are two stored records but one announcement.
    EXPECT_EQ(world.changes, 1);
    EXPECT_EQ(log.Count("GetStoredData: [UnlockSystem]: { selected(tug), unlocks([\"tug\"])}"), 1);
    EXPECT_EQ(world.system->GetSelectedItem(), world.tug);
    EXPECT_EQ(world.changes, 1);
}

TEST(UnlockSystem, UnlocksAndTheSelectionComeBackFromTheStore) {
    UnlockWorld world;
    world.system->Setup();
    world.system->SetItemUnlocked("duck", true);
    // The false flag silences the announcement, not the save: canoe is in the stored list below,
    // which keeps the order of unlocking rather than the order on the page.
    world.system->SetItemUnlocked("canoe", false);
    world.system->SetItemSelected("duck", true);
    EXPECT_EQ(world.StoredList(), "[\"tug\",\"duck\",\"canoe\"]");
    EXPECT_EQ(world.StoredSelection(), "duck");

    UnlockSystem& next = world.Restart();
    EXPECT_EQ(next.unlockedItems, (std::vector<std::string>{"tug", "duck", "canoe"}));
    EXPECT_EQ(next.GetSelectedItem(), world.duck);
    EXPECT_TRUE(next.IsItemSelected("duck"));
    // Names are compared with their case.
    EXPECT_FALSE(next.IsItemSelected("Duck"));
    EXPECT_FALSE(next.IsItemUnlocked("raft"));
    // Nothing was missing, so nothing was announced or rewritten.
    EXPECT_EQ(world.changes, 0);
    EXPECT_EQ(world.StoredList(), "[\"tug\",\"duck\",\"canoe\"]");
    // Each page counts its own unlocked items.
    EXPECT_EQ(next.pages[0].GetUnlockedCount(), 3);
    EXPECT_EQ(next.pages[0].GetLockedCount(), 1);
}

// Whatever the stored selection is, when it names no skin the first GetSelectedItem wears the starter,
// stores it and announces it once; the unlocks and the other records stay as they were.
TEST(UnlockSystem, ASelectionThatNamesNoSkinFallsBackToTheStarter) {
    struct Case {
        const char* what;
        bool stored;
        std::string selection;
    };
    // A missing record and an empty one both read as an empty name. "Duck" differs from a real
    // skin by case alone and is still treated as unknown.
    const Case cases[] = {
        {"missing", false, ""},
        {"empty", true, ""},
        {"unknown", true, "submarine"},
        {"a different case", true, "Duck"},
        {"garbage", true, "\"]}{\\\n\x01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnlockWorld world;
        world.prefs.SetString(UnlockSystem::KEY_UNLOCK_LIST, "[\"tug\",\"duck\"]");
        if (c.stored) world.prefs.SetString(UnlockSystem::KEY_SELECTED_ITEM, c.selection);
        world.prefs.SetString("LEVEL_DATA", "{\"levelIndex\":7}");
        UnlockSystem& system = world.Restart();
        // The starter is unlocked already, so Setup keeps the selection as stored.
        EXPECT_EQ(system.selectedItem, c.selection);
        EXPECT_EQ(world.changes, 0);

        // A listener that reads the selection while being told finds the starter.
        UnlockSystem::Item seen;
        // The starter must be selected before listeners are told. Otherwise this nested read would
        // find the bad name again and start the fallback a second time, and the count below would
        // not be 1.
        engine::Subscription reader =
            system.OnDataChanged.Subscribe([&] { seen = system.GetSelectedItem(); });
        EXPECT_EQ(system.GetSelectedItem(), world.tug);
        EXPECT_EQ(seen, world.tug);
        EXPECT_EQ(world.changes, 1);
        EXPECT_EQ(world.StoredSelection(), "tug");
        EXPECT_EQ(world.StoredList(), "[\"tug\",\"duck\"]");
        EXPECT_EQ(world.prefs.GetString("LEVEL_DATA"), "{\"levelIndex\":7}");
        EXPECT_EQ(system.GetSelectedItem(), world.tug);
        EXPECT_EQ(world.changes, 1);
    }
}

// A stored list that is not a list of names is reported with its key and read as empty; the starter is
// owned and worn again and nothing else of the save is touched.
TEST(UnlockSystem, AnUnreadableStoredListIsRecoveredWithAWarning) {
    // One bad entry spoils the whole list: the last one holds a good "duck" beside a null, yet
    // duck is not recovered.
    const char* lists[] = {"not json at all", "[1, 2]", "{\"array\": 5}", "\"duck\"", "[\"duck\", null]"};
    for (const char* list : lists) {
        SCOPED_TRACE(list);
        UnlockWorld world;
        world.prefs.SetString(UnlockSystem::KEY_UNLOCK_LIST, list);
        world.prefs.SetString(UnlockSystem::KEY_SELECTED_ITEM, "duck");
        world.prefs.SetString("GAMECONTROLLER_DATA_KEY", "{\"coins\":120}");
        testsupport::LogCapture log;
        UnlockSystem& system = world.Restart();
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, UnlockSystem::KEY_UNLOCK_LIST), 1) << log.Dump();
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Failed To parse "), 1);
        EXPECT_EQ(system.unlockedItems, std::vector<std::string>{"tug"});
        EXPECT_EQ(system.GetSelectedItem(), world.tug);
        EXPECT_EQ(world.StoredList(), "[\"tug\"]");
        // One announcement covers the whole recovery, from Setup through the GetSelectedItem call
        // above.
        EXPECT_EQ(world.changes, 1);
        EXPECT_EQ(world.prefs.GetString("GAMECONTROLLER_DATA_KEY"), "{\"coins\":120}");
    }
}

TEST(UnlockSystem, ListenersHearEachChangeThatAsksForItOnce) {
    UnlockWorld world;
    world.system->Setup();
    struct Step {
        const char* what;
        std::function<void(UnlockSystem&)> run;
        int heard;
    };
    // The steps run in order on one system, so each starts from what the previous one left.
    // Unlocking a skin that is already owned still notifies when asked to, though the list does
    // not grow.
    const Step steps[] = {
        {"unlock, told", [](UnlockSystem& s) { s.SetItemUnlocked("duck", true); }, 1},
        {"unlock, quiet", [](UnlockSystem& s) { s.SetItemUnlocked("raft", false); }, 0},
        {"unlock again, told", [](UnlockSystem& s) { s.SetItemUnlocked("duck", true); }, 1},
        {"select, told", [](UnlockSystem& s) { s.SetItemSelected("raft", true); }, 1},
        {"select, quiet", [](UnlockSystem& s) { s.SetItemSelected("duck", false); }, 0},
        {"emit", [](UnlockSystem& s) { s.EmitUpdate(); }, 1},
        {"a valid selection read", [](UnlockSystem& s) { s.GetSelectedItem(); }, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        world.changes = 0;
        step.run(*world.system);
        EXPECT_EQ(world.changes, step.heard);
    }
    // A repeated unlock stores the same list again and keeps one entry.
    EXPECT_EQ(world.StoredList(), "[\"tug\",\"duck\",\"raft\"]");
    EXPECT_EQ(world.StoredSelection(), "duck");
}

// SetItemUnlocked takes any name; one with a quote or a backslash must not break the stored list.
TEST(UnlockSystem, ANameWithQuotesStillStoresAReadableList) {
    UnlockWorld world;
    world.system->Setup();
    // No page carries this name, and the list keeps it all the same: unlocking does not check
    // names against the pages.
    world.system->SetItemUnlocked("odd \"one\" \\ here", false);
    UnlockSystem& next = world.Restart();
    EXPECT_EQ(next.unlockedItems, (std::vector<std::string>{"tug", "odd \"one\" \\ here"}));
}

TEST(UnlockSystem, PagesAnswerPricesAndKinds) {
    UnlockWorld world;
    // Two coin pages: the second carries the duck again.
    UnlockSystem::Page second;
    second.unlockType = Type::Coins;
    second.items = {Skin("duck"), world.raft};
    // Added before Setup, and before the references to pages are taken below, because growing the
    // vector may move its elements. The new page is pages[2], after the coming-soon page.
    world.system->pages.push_back(second);
    world.system->Setup();
    world.system->SetItemUnlocked("duck", false);
    UnlockSystem& s = *world.system;

    UnlockSystem::Page& first = s.pages[0];
    // The remote configuration's first-page prices replace the page's own.
    EXPECT_EQ(first.requirements_0, (std::vector<int>{250, 500, 1000, 1500, 2000, 3000, 4000, 5000}));
    EXPECT_EQ(first.GetRequirement0ByIterator(0), 250);
    // There are eight prices, so 7 is the last valid position; past the end and below zero both
    // give -1. The second price list has no remote replacement and still holds three entries.
    EXPECT_EQ(first.GetRequirement0ByIterator(8), -1);
    EXPECT_EQ(first.GetRequirement0ByIterator(-1), -1);
    EXPECT_EQ(first.GetRequirement1ByIterator(3), -1);
    // Canoe is at position 1, which gives 500 from the remote list and 2 from the page's own. A
    // skin the page does not carry gets -1 for both.
    EXPECT_EQ(first.GetRequirementsForItem(world.canoe.get()), std::make_pair(500, 2));
    EXPECT_EQ(first.GetRequirementsForItem(Skin("submarine").get()), std::make_pair(-1, -1));
    // This raft is a new object, so the page can find it only by its name.
    EXPECT_EQ(first.FindIterator(Skin("raft").get()), 3);

    // The lookup keeps the first page's duck; each page counts the name on its own.
    EXPECT_EQ(s.GetItemByName("duck"), world.duck);
    // Tug and duck are unlocked. The first page carries both, the other coin page just the duck,
    // which leaves its raft locked.
    EXPECT_EQ(s.pages[0].GetUnlockedCount(), 2);
    EXPECT_EQ(s.pages[2].GetUnlockedCount(), 1);
    EXPECT_EQ(s.pages[2].GetLockedCount(), 1);

    EXPECT_EQ(s.GetPagesByUnlockType(Type::Coins).size(), 2u);
    // A position out of range is brought back to the nearest coin page: 5 gives the last and -3
    // the first. A kind without pages gives null.
    EXPECT_EQ(s.GetPageSpecific(Type::Coins, 5), &s.pages[2]);
    EXPECT_EQ(s.GetPageSpecific(Type::Coins, -3), &s.pages[0]);
    EXPECT_EQ(s.GetPageSpecific(Type::Blocked, 0), nullptr);
}

TEST(UnlockSystem, RemotePricesReplaceTheFirstPageOnlyWhenGiven) {
    struct Case {
        const char* remote;
        std::vector<int> expected;
    };
    // An empty remote list counts as not given, so the page keeps its own 10, 20 and 30.
    const Case cases[] = {{"[100, 200]", {100, 200}}, {"[]", {10, 20, 30}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote);
        UnlockWorld world;
        // Set after the constructor, which puts the defaults back, and before Restart, whose Setup
        // applies the prices.
        game::Obrik::gameConfig().customize_prices_firstpage = c.remote;
        UnlockSystem& s = world.Restart();
        EXPECT_EQ(s.pages[0].requirements_0, c.expected);
        EXPECT_TRUE(s.pages[1].requirements_0.empty());
    }
}

TEST(UnlockSystem, EarlyUnlocksDrawOnlyFromThePage) {
    UnlockWorld world;
    UnlockSystem::Page& page = world.system->pages[0];
    // Three entries, numbered from 0: one without candidates, one with a skin of this page, and
    // one with a skin the page lacks. No entry offers more than one candidate, so the random seed
    // cannot change the results.
    page.earlyUnlockData.unlocks = {{}, {{world.duck}}, {{Skin("submarine")}}};
    engine::RandomStream random(3);
    testsupport::LogCapture log;
    // Entry 3 is one past the end; asking for it gives null, as the next line shows.
    EXPECT_FALSE(page.IsEarlyUnlockSpecified(3));
    EXPECT_EQ(page.GetEarlyUnlock(3, random), nullptr);
    EXPECT_EQ(page.GetEarlyUnlock(0, random), nullptr); // an entry without candidates
    EXPECT_EQ(page.GetEarlyUnlock(1, random), world.duck);
    EXPECT_EQ(page.GetEarlyUnlock(2, random), nullptr); // a candidate the page does not carry
    EXPECT_EQ(log.Count("UN(1), SZ(3)"), 1);
}

TEST(UnlockPagesFile, TheShippedPagesHoldEverySkin) {
    std::vector<UnlockSystem::Item> skins;
    for (const char* name :
         {"tug", "canoe", "speedboat", "duck", "raft", "barge", "paddle_steamer", "hovercraft", "bathtub"})
        skins.push_back(Skin(name));
    UnlockWorld world;
    testsupport::LogCapture log;
    ASSERT_TRUE(game::UnlockPagesFile::Load(DATA / "tuning/unlocks.json", "tuning/unlocks.json", skins,
                                            *world.system));
    // Loading succeeds even when entries are left out, so the log has to be checked as well as the
    // return value.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
    EXPECT_EQ(world.system->starter, skins[0]);
    ASSERT_EQ(world.system->pages.size(), 2u);
    EXPECT_EQ(world.system->pages[0].unlockType, Type::Coins);
    // The world began with two pages of its own, so the page count alone would not show that they
    // were replaced. This compares pointers in order: the page must hold the very skins passed in,
    // listed as above.
    EXPECT_EQ(world.system->pages[0].items, skins);
    EXPECT_EQ(world.system->pages[1].unlockType, Type::ComingSoon);
}

TEST(UnlockPagesFile, AnUnknownSkinIsReportedAndLeftOut) {
    std::vector<UnlockSystem::Item> skins = {Skin("tug"), Skin("duck")};
    UnlockWorld world;
    testsupport::LogCapture log;
    ASSERT_TRUE(game::UnlockPagesFile::Parse(R"({"version": 1, "starter": "tug", "pages": [
        {"id": "A", "unlockType": "Coins", "items": ["tug", "yacht", "duck"], "earlyUnlocks": [["yacht"]]},
        {"id": "B", "unlockType": "Sometimes", "items": ["duck"]}]})",
                                             "unlocks.json", skins, *world.system));
    // The index in the message is the position in the JSON, where "yacht" comes second, not the
    // position in the finished page.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "unlocks.json: pages[0].items[1]: no skin 'yacht'"), 1)
        << log.Dump();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "unlocks.json: pages[0].earlyUnlocks[0][0]: no skin"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "unlocks.json: pages[1].unlockType:"), 1);
    // Page B is dropped because its kind is unknown, while page A survives with its bad item left
    // out.
    ASSERT_EQ(world.system->pages.size(), 1u);
    EXPECT_EQ(world.system->pages[0].items, (std::vector<UnlockSystem::Item>{skins[0], skins[1]}));
    // The early-unlock entry stays, emptied of its unknown candidate, so dropping a candidate does
    // not shift the numbering of entries.
    ASSERT_EQ(world.system->pages[0].earlyUnlockData.unlocks.size(), 1u);
    EXPECT_TRUE(world.system->pages[0].earlyUnlockData.unlocks[0].items.empty());
}

} // namespace
