/*
 * Runs the customize screen against the skins, pages and models in the data folder, from stored
 * preferences through taps to coins, unlocks and what the cells show. CustomizeWorld writes the
 * configuration and preferences first, then loads skins and unlock pages, and only then starts the
 * world, so the screen comes up as it would after an earlier launch. Tests then press the real
 * buttons and compare three views of the same state: the unlock system, the stored record and the
 * cells on screen. A purchase changes the first two at once, while the cells follow when the
 * roulette has ended, so many checks depend on how many frames have run.
 */
#include "game/ui/screens/Customize.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ModelLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/boat/BoatVisualData.h"
#include "game/control/DebugUI.h"
#include "game/control/DeveloperActions.h"
#include "game/customize/CustomizeCell.h"
#include "game/customize/CustomizePage.h"
#include "game/customize/UnlockPagesFile.h"
#include "game/customize/UnlockSystem.h"
#include "game/services/Obrik.h"
#include "game/services/ObrikGameConfig.h"
#include "game/ui/BannerStrip.h"
#include "game/ui/FloatingErrorText.h"
#include "game/ui/UIBuilder.h"
#include "game/ui/UIPagedScroll.h"
#include "game/ui/screens/CustomizeInfo.h"
#include "game/ui/screens/CustomizePageNumbers.h"
#include "game/ui/screens/MainMenu.h"
#include "tests/game/ui/screens/ScreensTestWorlds.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

using game::Customize;
using game::CustomizeCell;
using game::UnlockSystem;
using State = game::CustomizeCell::State;

namespace {

// Built from the source directory, so the tests find the data whatever directory they are started
// from.
const std::filesystem::path DATA = std::filesystem::path(RIVERSWEEP_SOURCE_DIR) / "data";

// Declared ahead of its definition because the constructor of CustomizeWorld below already calls
// it.
engine::ModelLibrary& Models();

// The game scene's controller, boat and screens with the shipped skins and pages (a coin page of nine skins,
// the starter "tug" owned, and a coming-soon page), opened on the customize screen through the menu's
// button. `prices` is the remote configuration's text for the first page's prices; `stored` fills the
// store first, as an earlier launch left it.
struct Stored {
    std::string unlocked; // the stored list's text; "" for none
    std::string selected;
    // Unlike the two texts above, this is stored even when it is 0, so every world starts with a
    // coin record.
    int coins = 0;
};

struct CustomizeWorld : screenstest::ScreensWorld {
    // No prices leaves the default configuration in place, which is a different case from passing
    // the text "[]". One seed feeds both random sources, the unlock system's and the panel's, so a
    // run can be repeated.
    explicit CustomizeWorld(const std::optional<std::string>& prices = std::nullopt,
                            const Stored& stored = {}, unsigned rouletteSeed = 11) {
        // The configuration is shared by the whole process. It is reset here and again in the
        // destructor, so prices set by one test cannot reach the next.
        game::Obrik::gameConfig() = game::ObrikGameConfig{};
        if (prices) game::Obrik::gameConfig().customize_prices_firstpage = *prices;
        if (!stored.unlocked.empty()) prefs.SetString(UnlockSystem::KEY_UNLOCK_LIST, stored.unlocked);
        if (!stored.selected.empty()) prefs.SetString(UnlockSystem::KEY_SELECTED_ITEM, stored.selected);
        prefs.SetString("GAMECONTROLLER_DATA_KEY", "{\"coins\":" + std::to_string(stored.coins) + "}");
        // The order matters from here on: the pages file is resolved against the loaded skins and
        // fills the unlock system, which must be reachable through StaticHelper before
        // StartWorld() runs.
        skins = game::BoatVisualData::LoadFolder(DATA / "skins", &Models());
        unlocks = &Scene().CreateObject("UnlockSystem").AddComponent<UnlockSystem>();
        game::UnlockPagesFile::Load(DATA / "tuning/unlocks.json", "unlocks.json", skins, *unlocks);
        unlocks->random.Seed(rouletteSeed);
        game::StaticHelper::unlockSystem = unlocks;
        // The debug menu, closed: its record holds the developer flag.
        engine::SceneObject& menu = Scene().CreateObject("DebugUI");
        // Switched off before the component is added, so the menu is never active with DebugUI on
        // it. Its values can still be read and set.
        menu.SetActive(false);
        debugMenu = &menu.AddComponent<game::DebugUI>();
        game::StaticHelper::debugUI = debugMenu;
        StartWorld();
        // The panel is looked up only after StartWorld(), so its own random source is seeded here
        // and not beside that of the unlock system.
        panel = director->GetPanel<Customize>();
        panel->random.seed(rouletteSeed);
    }
    ~CustomizeWorld() override { game::Obrik::gameConfig() = game::ObrikGameConfig{}; }

    // Mirrors y between the two conventions and assumes a height of 1920. The layout test changes
    // the screen size and therefore doesn't use this helper.
    void TapOn(const engine::SceneObject& object) {
        const glm::vec2 at = screenstest::ScreenCenter(object);
        Tap({at.x, 1920.0f - at.y});
    }
    void Open() {
        TapOn(Menu().customizeButton->Object());
        Seconds(0.5f);
    }
    game::CustomizePage& CoinPage() { return *panel->pages.at(0); }
    // An unknown name throws, so a misspelt or missing skin fails the test with its name instead
    // of handing back a null cell.
    CustomizeCell& Cell(const std::string& name) {
        for (CustomizeCell* cell : CoinPage().cells)
            if (cell->Name() == name) return *cell;
        throw std::runtime_error("no cell " + name);
    }
    // Reads the label the player sees in the coin page's view, not the computed price, so a label
    // that was not refreshed is caught.
    std::string Price() {
        return panel->customizeInfo->views[0]
            .rect->Object()
            .Find("Button/CoinHolder/Value")
            ->GetComponent<engine::Text>()
            ->text;
    }
    // Parses the stored text instead of asking the controller, which shows whether the coins were
    // really saved. A missing record or field gives -1, which cannot be mistaken for a balance of
    // 0.
    int StoredCoins() const {
        const std::string record = prefs.GetString("GAMECONTROLLER_DATA_KEY", "{}");
        return nlohmann::json::parse(record).value("coins", -1);
    }
    // Lists what the cells show as locked, not what the unlock system holds. During a roulette the
    // skin just bought is therefore still in the list.
    std::vector<std::string> Locked() {
        std::vector<std::string> names;
        for (CustomizeCell* cell : CoinPage().cells)
            if (cell->locked) names.push_back(cell->Name());
        return names;
    }
    int FloatingTexts() { return CountObjects("FloatingErrorText"); }
    void PressUnlock() { TapOn(panel->unlockButton->Object()); }

    std::vector<std::shared_ptr<game::BoatVisualData>> skins;
    UnlockSystem* unlocks = nullptr;
    Customize* panel = nullptr;
    game::DebugUI* debugMenu = nullptr;
};

engine::ModelLibrary& Models() {
    // Created on the first call and kept until the process ends, so all worlds share one library
    // and the address given to the skins stays valid after a world is gone.
    static engine::ModelLibrary models(DATA / "models");
    return models;
}

// Uses the unlock system's own writer, so the stored lists in these tests follow its format
// without repeating it.
std::string ListOf(const std::vector<std::string>& names) {
    return UnlockSystem::UnlockListText(names);
}

} // namespace

TEST(Customize, TheMenusButtonOpensThePagesWithTheCoinHeaderAndThePrice) {
    CustomizeWorld w;
    w.Open();
    EXPECT_TRUE(w.panel->IsVisible());
    EXPECT_FALSE(w.Menu().IsVisible());
    EXPECT_TRUE(w.Coins().IsVisible());
    ASSERT_EQ(w.panel->pages.size(), 2u) << "the coin page and the coming-soon page";
    EXPECT_EQ(w.CoinPage().cells.size(), 9u);
    EXPECT_TRUE(w.panel->pages[1]->cells.empty());
    EXPECT_TRUE(w.panel->pages[1]->emptyNote->ActiveSelf());
    // With only the starter owned, the first entry of the price list applies. Each further unlock
    // moves one entry on, so two owned skins give 500.
    EXPECT_EQ(w.Price(), "250");
    EXPECT_EQ(w.Cell("tug").GetState(false), State::SELECTED);
    EXPECT_EQ(w.Cell("canoe").GetState(false), State::LOCKED);
    EXPECT_FLOAT_EQ(w.Cell("canoe").silhouette, 1.0f);
    EXPECT_FLOAT_EQ(w.Cell("tug").silhouette, 0.0f);
    EXPECT_EQ(w.panel->boatName->text, "TUG");
    EXPECT_EQ(w.panel->boatPreview->sprite, CustomizeCell::IconSprite("tug"));
    const auto& markers = w.panel->customizePageNumbers->pageNumbers;
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_FLOAT_EQ(markers[0]->transform.LocalScale().x, 1.25f);
    EXPECT_FLOAT_EQ(markers[1]->transform.LocalScale().x, 1.0f);
}

TEST(Customize, APurchasePaysExactlyThePriceOrSaysNotEnoughCoins) {
    struct Case {
        int coins;
        bool bought;
        int left;
    };
    // The cases surround the price of 250: one coin short is refused and costs nothing, the exact
    // sum leaves 0, and one coin over leaves 1.
    for (const Case c : {Case{249, false, 249}, Case{250, true, 0}, Case{251, true, 1}, Case{0, false, 0}}) {
        SCOPED_TRACE(c.coins);
        CustomizeWorld w(std::nullopt, {.coins = c.coins});
        w.Open();
        const std::vector<std::string> lockedBefore = w.Locked();
        w.PressUnlock();
        w.Frames(2);
        // Compared in memory and in the store, since a payment that was not saved would come back
        // at the next launch.
        EXPECT_EQ(w.gameController->data.coins, c.left);
        EXPECT_EQ(w.StoredCoins(), c.left);
        EXPECT_EQ(w.FloatingTexts(), c.bought ? 0 : 1);
        if (!c.bought) {
            auto* text = w.canvas->Object().GetComponentInChildren<game::FloatingErrorText>();
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->label->text, "NOT ENOUGH COINS");
            // The one item is the starter, so a refused purchase has added nothing.
            EXPECT_EQ(w.unlocks->unlockedItems.size(), 1u);
            EXPECT_FALSE(w.panel->RouletteRunning());
            continue;
        }
        // The purchase is stored before the show, which keeps the old states on screen.
        EXPECT_TRUE(w.panel->RouletteRunning());
        ASSERT_EQ(w.unlocks->unlockedItems.size(), 2u);
        const std::string won = w.unlocks->unlockedItems[1];
        EXPECT_EQ(w.unlocks->selectedItem, won);
        EXPECT_TRUE(w.Cell(won).locked) << "not revealed yet";
        EXPECT_EQ(w.Price(), "500") << "the next price shows at once";
        // The first purchase is forced to one of the two most different boats.
        EXPECT_TRUE(won == "duck" || won == "speedboat") << won;
        // Long enough for the roulette and the reveal after it. The checks that follow repeat the
        // earlier ones with the cells now up to date.
        w.Seconds(6.0f);
        EXPECT_FALSE(w.panel->RouletteRunning());
        EXPECT_EQ(w.Cell(won).GetState(false), State::SELECTED);
        EXPECT_EQ(w.Cell("tug").GetState(false), State::UNLOCKED);
        EXPECT_FLOAT_EQ(w.Cell(won).silhouette, 0.0f) << "the picture shows once the tween is done";
        EXPECT_EQ(w.panel->boatName->text, Customize::DisplayName(won)) << "the preview swapped";
        EXPECT_EQ(w.Price(), "500");
        EXPECT_EQ(w.gameController->data.coins, c.left) << "paid once";
    }
}

TEST(Customize, TheRouletteJumpsOnlyBetweenLockedCellsAndLandsOnTheOneUnlocked) {
    // Every purchase of the page in turn, for a few seeds: the highlight never touches an owned cell, never
    // stays on one cell, and stops on the skin that is unlocked.
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        CustomizeWorld w(std::nullopt, {.coins = 100000}, seed);
        w.Open();
        // Nine skins less the starter leave eight to buy. The coins are plentiful, so no round can
        // be refused for its price.
        for (int purchase = 0; purchase < 8; ++purchase) {
            SCOPED_TRACE(purchase);
            // Taken before the press, because this is the set the highlight may visit and the set
            // the winner must come from.
            const std::vector<std::string> lockedBefore = w.Locked();
            const std::set<std::string> locked(lockedBefore.begin(), lockedBefore.end());
            w.PressUnlock();
            w.Frames(1);
            std::vector<std::string> jumps;
            // The limit of 360 frames, six seconds, keeps a roulette that never ends from hanging
            // the test. The assertion after the loop then reports it.
            for (int frame = 0; frame < 60 * 6 && w.panel->RouletteRunning(); ++frame) {
                w.Frames(1);
                for (CustomizeCell* cell : w.CoinPage().cells)
                    if (cell->stateHighlighted->ActiveSelf()) {
                        EXPECT_TRUE(locked.count(cell->Name())) << cell->Name() << " is owned";
                        // Frames on the same cell are folded together, so a, a, b, b, a is
                        // recorded as a, b, a. The list therefore counts changes of cell, not
                        // frames.
                        if (jumps.empty() || jumps.back() != cell->Name()) jumps.push_back(cell->Name());
                    }
            }
            ASSERT_FALSE(w.panel->RouletteRunning());
            const std::string won = w.unlocks->selectedItem;
            EXPECT_TRUE(locked.count(won)) << won << " was owned already";
            EXPECT_EQ(w.Locked().size(), lockedBefore.size() - 1);
            // With one locked skin there is nothing to choose between. The roulette never runs,
            // the loop above ends at once and the checks on jumps are skipped.
            if (lockedBefore.size() == 1) {
                EXPECT_TRUE(jumps.empty()) << "the last skin needs no show";
                continue;
            }
            // Must stop the test when it fails: the index size() - 2 below would wrap around on a
            // shorter list.
            ASSERT_GE(jumps.size(), 2u);
            EXPECT_EQ(jumps.back(), won);
            EXPECT_NE(jumps[jumps.size() - 2], won) << "the last jump moves";
            // One step fewer than the minimum is accepted, because the frame run before the loop
            // is not sampled and a highlight shown only then is not in the list.
            EXPECT_GE(jumps.size(), static_cast<std::size_t>(game::CustomizePage::MIN_STEPS) - 1);
        }
        EXPECT_TRUE(w.Locked().empty());
    }
}

TEST(Customize, TheLastSkinAndAFullPage) {
    const std::vector<std::string> allButRaft{"tug",   "canoe",          "speedboat",  "duck",
                                              "barge", "paddle_steamer", "hovercraft", "bathtub"};
    // Eight of nine are owned, all but the raft, so the last price of 5000 applies and the coins
    // cover it exactly.
    CustomizeWorld w(std::nullopt, {.unlocked = ListOf(allButRaft), .selected = "duck", .coins = 5000});
    w.Open();
    EXPECT_EQ(w.Price(), "5000");
    w.PressUnlock();
    w.Frames(2);
    EXPECT_FALSE(w.panel->RouletteRunning()) << "one locked skin: no show";
    EXPECT_EQ(w.gameController->data.coins, 0);
    EXPECT_EQ(w.unlocks->selectedItem, "raft");
    EXPECT_EQ(w.Cell("raft").GetState(false), State::SELECTED);
    const game::CustomizeInfo& info = *w.panel->customizeInfo;
    EXPECT_TRUE(info.allUnlocked.rect->Object().ActiveSelf()) << "sold out";
    EXPECT_FALSE(info.views[0].rect->Object().ActiveSelf());
    // -1 stands for nothing to sell, which keeps it apart from a price of 0.
    EXPECT_EQ(w.panel->CurrentPrice(), -1);

    // Nothing more to sell: a purchase spends nothing, also with coins to spare.
    w.gameController->data.coins = 9000;
    // Calls the handler itself instead of tapping, so the refusal has to come from the handler and
    // can't be owed to a hidden button.
    w.panel->OnCoinPageUnlockButton();
    w.Frames(2);
    EXPECT_EQ(w.gameController->data.coins, 9000);
    // A sold-out page must stay silent as well: no message about missing coins.
    EXPECT_EQ(w.FloatingTexts(), 0);
}

TEST(Customize, AFullPageOpensOnTheAllUnlockedView) {
    const std::vector<std::string> all{"tug",   "canoe",          "speedboat",  "duck",   "raft",
                                       "barge", "paddle_steamer", "hovercraft", "bathtub"};
    CustomizeWorld w(std::nullopt, {.unlocked = ListOf(all), .selected = "barge", .coins = 100});
    w.Open();
    const game::CustomizeInfo& info = *w.panel->customizeInfo;
    EXPECT_TRUE(info.allUnlocked.rect->Object().ActiveSelf());
    EXPECT_FALSE(info.views[0].rect->Object().ActiveSelf());
    // Exactly one cell may be selected. The others must be unlocked, so a cell left locked on a
    // full page fails here.
    for (CustomizeCell* cell : w.CoinPage().cells)
        EXPECT_EQ(cell->GetState(false), cell->Name() == "barge" ? State::SELECTED : State::UNLOCKED);
}

TEST(Customize, PricesComeFromTheRemoteConfigurationAndABrokenOneFallsBack) {
    struct Case {
        const char* text;
        const char* first;
        const char* second;
        bool warned;
    };
    // One bad element rejects the whole list: "[1, \"two\"]" gives 250, not 1. An empty list is
    // valid text without prices, so it falls back to the same defaults but with no warning.
    for (const Case c : {Case{"[100, 200, 300]", "100", "200", false},
                         Case{"[250, 500, 1000, 1500, 2000, 3000, 4000, 5000]", "250", "500", false},
                         Case{"{not a list", "250", "500", true}, Case{"[1, \"two\"]", "250", "500", true},
                         Case{"[]", "250", "500", false}}) {
        SCOPED_TRACE(c.text);
        // Capturing must begin before the world is built, or a warning raised while it starts
        // would be missed.
        testsupport::LogCapture log;
        CustomizeWorld w(std::string(c.text), {.coins = 100000});
        w.Open();
        EXPECT_EQ(w.Price(), c.first);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Failed To parse") > 0, c.warned) << log.Dump();
        // Buying once moves the label to the second entry and shows that the first one is really
        // charged: with "[100, 200, 300]" the coins go from 100000 to 99900.
        w.PressUnlock();
        w.Seconds(6.0f);
        EXPECT_EQ(w.gameController->data.coins, 100000 - std::stoi(c.first));
        EXPECT_EQ(w.Price(), c.second);
    }
}

TEST(Customize, TheSelectionIsStoredAndShownAfterARestart) {
    // Declared outside the block so that they outlive the first world. That world must be gone
    // before the next is built, since both set the same shared configuration and StaticHelper
    // pointers.
    std::string list;
    std::string selection;
    {
        CustomizeWorld w(std::nullopt, {.unlocked = ListOf({"tug", "canoe", "duck"}), .selected = "tug"});
        w.Open();
        w.TapOn(w.Cell("canoe").Object());
        w.Frames(2);
        EXPECT_EQ(w.Cell("canoe").GetState(false), State::SELECTED);
        EXPECT_EQ(w.Cell("tug").GetState(false), State::UNLOCKED);
        // The cell states are checked after two frames, but the preview needs longer to swap to
        // the new boat.
        w.Seconds(1.0f);
        EXPECT_EQ(w.panel->boatName->text, "CANOE");
        list = w.prefs.GetString(UnlockSystem::KEY_UNLOCK_LIST);
        selection = w.prefs.GetString(UnlockSystem::KEY_SELECTED_ITEM);
    }
    EXPECT_EQ(selection, "canoe");
    // Only the two stored texts pass from one world to the next, so whatever the second one shows
    // was read from the store.
    CustomizeWorld again(std::nullopt, {.unlocked = list, .selected = selection});
    again.Open();
    EXPECT_EQ(again.unlocks->GetSelectedItem()->name, "canoe");
    EXPECT_EQ(again.Cell("canoe").GetState(false), State::SELECTED);
    EXPECT_EQ(again.Cell("duck").GetState(false), State::UNLOCKED);
    EXPECT_EQ(again.panel->boatName->text, "CANOE");
}

TEST(Customize, TouchesAndTheBackKeyWaitForTheRoulette) {
    CustomizeWorld w(std::nullopt, {.unlocked = ListOf({"tug", "canoe"}), .selected = "tug", .coins = 1000});
    w.Open();
    w.PressUnlock();
    w.Frames(2);
    ASSERT_TRUE(w.panel->RouletteRunning());
    // The winner is chosen and paid for before the show starts, so both values must stay as they
    // are through all the taps below.
    const std::string won = w.unlocks->selectedItem;
    const int coins = w.gameController->data.coins;
    // A tap on an owned cell, on the unlock button, on the back button, and the back key.
    w.TapOn(w.Cell("canoe").Object());
    w.TapOn(w.panel->unlockButton->Object());
    w.TapOn(w.panel->backButton->Object());
    w.Frames(2);
    // Raises the event directly, so the refusal is tested where the key press is handled. Leaving
    // now would hide the screen in the middle of the show.
    w.director->OnBackPressed.Raise();
    w.Frames(2);
    EXPECT_EQ(w.unlocks->selectedItem, won);
    EXPECT_EQ(w.gameController->data.coins, coins);
    EXPECT_TRUE(w.panel->IsVisible());
    w.Seconds(6.0f);
    EXPECT_FALSE(w.panel->RouletteRunning());
    // Afterwards the screen answers again.
    w.TapOn(w.Cell("canoe").Object());
    w.Frames(2);
    EXPECT_EQ(w.unlocks->selectedItem, "canoe");
}

TEST(Customize, CellTapsSelectLeaveOrUnlockInDeveloperMode) {
    struct Case {
        const char* cell;
        bool developer;
        const char* selected; // afterwards
        bool unlocked;
        bool onScreen;
    };
    // An owned cell is selected and the screen stays; the cell already selected leads back to the
    // menu. A locked cell does nothing, unless developer mode is on: then it is unlocked, yet the
    // tug stays selected.
    for (const Case c : {Case{"canoe", false, "canoe", true, true}, Case{"tug", false, "tug", true, false},
                         Case{"raft", false, "tug", false, true}, Case{"raft", true, "tug", true, true}}) {
        SCOPED_TRACE(std::string(c.cell) + (c.developer ? " in developer mode" : ""));
        CustomizeWorld w(std::nullopt, {.unlocked = ListOf({"tug", "canoe"}), .selected = "tug"});
        w.debugMenu->values.devCustomize = c.developer;
        w.Open();
        w.TapOn(w.Cell(c.cell).Object());
        w.Seconds(0.5f);
        EXPECT_EQ(w.unlocks->selectedItem, c.selected);
        EXPECT_EQ(w.unlocks->IsItemUnlocked(c.cell), c.unlocked);
        EXPECT_EQ(w.panel->IsVisible(), c.onScreen);
        // Menu and customize screen exclude each other, so exactly one of them must be visible
        // after every tap.
        EXPECT_EQ(w.Menu().IsVisible(), !c.onScreen);
    }
}

TEST(Customize, TheBackButtonAndTheBackKeyReturnToTheMenu) {
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "back button");
        CustomizeWorld w;
        w.Open();
        if (key)
            w.director->OnBackPressed.Raise();
        else
            w.TapOn(w.panel->backButton->Object());
        w.Seconds(0.5f);
        EXPECT_FALSE(w.panel->IsVisible());
        EXPECT_TRUE(w.Menu().IsVisible());
        // The back key can also queue the exit prompt. An empty queue shows that this screen took
        // the press for itself.
        EXPECT_TRUE(w.director->popupQueue.empty()) << "not the exit prompt";
    }
}

TEST(Customize, DraggingToTheComingSoonPageSwitchesTheViewAndBackRestoresThePrice) {
    CustomizeWorld w(std::nullopt, {.coins = 0});
    w.Open();
    const game::CustomizeInfo& info = *w.panel->customizeInfo;
    // Turns the page with the glide, as a drag would end, and the half second lets it settle
    // before the views are read.
    w.panel->scroll->ScrollToPage(1, true);
    w.Seconds(0.5f);
    EXPECT_TRUE(info.views[1].rect->Object().ActiveSelf()) << "coming soon";
    EXPECT_FALSE(info.views[0].rect->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(w.panel->customizePageNumbers->pageNumbers[1]->transform.LocalScale().x, 1.25f);
    // Nothing to sell there: the purchase does nothing.
    w.panel->OnCoinPageUnlockButton();
    w.Frames(2);
    EXPECT_EQ(w.FloatingTexts(), 0);
    w.unlocks->SetItemUnlocked("canoe", false); // an unlock made elsewhere meanwhile
    w.panel->scroll->ScrollToPage(0, true);
    w.Seconds(0.5f);
    EXPECT_TRUE(info.views[0].rect->Object().ActiveSelf());
    // Returning to the page has to compute the price anew: with tug and canoe owned it is the
    // second entry, not the 250 shown before.
    EXPECT_EQ(w.Price(), "500");
    // The screen reopens on the page last viewed.
    w.panel->scroll->ScrollToPage(1, false);
    // Leaves for the menu and comes back, so the page number and the markers are checked after a
    // real reopening and not just after the scroll.
    w.director->EnterPanel<game::MainMenu>(false);
    w.director->EnterPanel<Customize>(true);
    w.Seconds(0.5f);
    EXPECT_EQ(w.panel->scroll->currentPage, 1);
    EXPECT_FLOAT_EQ(w.panel->customizePageNumbers->pageNumbers[1]->transform.LocalScale().x, 1.25f);
    EXPECT_FLOAT_EQ(w.panel->customizePageNumbers->pageNumbers[0]->transform.LocalScale().x, 1.0f);
}

TEST(Customize, SkinNamesReadAsWords) {
    EXPECT_EQ(Customize::DisplayName("paddle_steamer"), "PADDLE STEAMER");
    EXPECT_EQ(Customize::DisplayName("tug"), "TUG");
    // An empty name must pass through unharmed and give an empty text.
    EXPECT_EQ(Customize::DisplayName(""), "");
}

TEST(Customize, TheDeveloperKeyAndTheDebugMenuRowAreThere) {
    const game::DeveloperActions::Action* flight =
        game::DeveloperActions::Find(game::DeveloperActions::CUSTOMIZE_COIN_FLIGHT);
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->key, 'y');
    EXPECT_STREQ(game::DebugUI::OPEN_CUSTOMIZE, "Open Customize");
}

TEST(Customize, LayoutFitsPortraitPhonesInsideTheSafeArea) {
    for (const screenstest::Phone& phone : screenstest::PHONES) {
        SCOPED_TRACE(phone.name);
        CustomizeWorld w;
        // Size and insets are set before the panel is entered, so its first layout already uses
        // them. The panel is entered directly because Open() taps through TapOn(), which assumes
        // the default height.
        w.router->Screen().SetSize(phone.pixels);
        w.router->Screen().SetSafeAreaInsets(phone.insets);
        w.director->EnterPanel<Customize>(false);
        w.Seconds(0.5f);
        const engine::Canvas& canvas = *w.canvas;
        const engine::SafeAreaInsets insets = w.router->Screen().Insets();
        // Insets come in pixels and bounds in canvas units, so they are divided by this factor: 90
        // pixels at a scale of 1.5 are 60 units. With y pointing up, the bottom inset raises the
        // minimum and the top inset lowers the maximum.
        const float scale = canvas.ScaleFactor();
        engine::Bounds2 safe{{insets.left / scale, insets.bottom / scale},
                             {canvas.Size().x - insets.right / scale, canvas.Size().y - insets.top / scale}};
        // Whatever takes a touch must also stay above the banner strip, so the lower edge rises by
        // its height. Parts that are only looked at need just the safe area.
        engine::Bounds2 pressable = safe;
        pressable.min.y += game::BannerStrip::HEIGHT;
        auto inside = [](const engine::Bounds2& inner, const engine::Bounds2& outer) {
            constexpr float EPS = 0.01f;
            return inner.min.x >= outer.min.x - EPS && inner.min.y >= outer.min.y - EPS &&
                   inner.max.x <= outer.max.x + EPS && inner.max.y <= outer.max.y + EPS;
        };
        // Both buttons and every cell of the coin page are measured in turn, each for its place
        // and for the smallest size a finger can hit.
        std::vector<const engine::UIRect*> pressed{&game::UIBuilder::RectOf(*w.panel->backButton),
                                                   &game::UIBuilder::RectOf(*w.panel->unlockButton)};
        for (CustomizeCell* cell : w.CoinPage().cells)
            pressed.push_back(&game::UIBuilder::RectOf(*cell));
        for (const engine::UIRect* rect : pressed) {
            SCOPED_TRACE(rect->Object().name);
            EXPECT_TRUE(inside(rect->CanvasBounds(), pressable));
            EXPECT_GE(rect->Size().x, game::UIBuilder::MIN_TOUCH_TARGET);
            EXPECT_GE(rect->Size().y, game::UIBuilder::MIN_TOUCH_TARGET);
        }
        // The parts of the screen, top to bottom, each in the safe area and clear of the others.
        const engine::SceneObject& root = w.panel->Object();
        const engine::SceneObject* safeFrame = root.Find("SafeArea");
        ASSERT_NE(safeFrame, nullptr);
        std::vector<const engine::UIRect*> parts{
            &game::UIBuilder::RectOf(*w.panel->backButton),
            w.Coins().coinBox,
            safeFrame->Find("PreviewRoom/Preview")->GetComponent<engine::UIRect>(),
            w.panel->scroll->ViewPort,
            &game::UIBuilder::RectOf(*w.panel->customizePageNumbers),
            &game::UIBuilder::RectOf(*w.panel->customizeInfo)};
        for (std::size_t i = 0; i < parts.size(); ++i) {
            SCOPED_TRACE(parts[i]->Object().name);
            EXPECT_TRUE(inside(parts[i]->CanvasBounds(), safe));
            EXPECT_GT(parts[i]->Size().y, 0.0f);
            // Starting at i + 1 compares each pair once: six parts give 15 pairs, and no part is
            // compared with itself.
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(parts[i]->CanvasBounds().Overlaps(parts[j]->CanvasBounds()))
                    << parts[j]->Object().name;
        }
        // The info area holds the price and its button, so it must keep clear of the banner too, a
        // stricter rule than the one applied in the loop.
        EXPECT_TRUE(inside(game::UIBuilder::RectOf(*w.panel->customizeInfo).CanvasBounds(), pressable));
        // The developer button's corner (144 units a margin in from the top left) stays free.
        const engine::Bounds2 corner{{safe.min.x, safe.max.y - 192.0f}, {safe.min.x + 192.0f, safe.max.y}};
        for (const engine::UIRect* rect : pressed)
            EXPECT_FALSE(rect->CanvasBounds().Overlaps(corner)) << rect->Object().name;
    }
}
