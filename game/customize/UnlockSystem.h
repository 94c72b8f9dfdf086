// The boat skins the player can own, in pages: which are unlocked, which one the boat wears. Skins are
// known by name everywhere (the unlock set, the selection, the stored texts). The unlocked names and the
// selected name live in the preference store under KEY_UNLOCK_LIST (a JSON list of names) and
// KEY_SELECTED_ITEM (plain text); whenever the selection is missing or names no skin, the starter is
// unlocked and selected again. A stored list that cannot be read is reported with a warning naming its key
// and read as empty; the rest of the save is untouched.
// Hooks: none; Setup is called by the start-up component (Runner). Peers: registered as `unlockSystem`;
// reads the first page's prices from ObrikConfigAccess; the visual controller and the customize screen
// listen to OnDataChanged and read pages, prices and states.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/RandomStream.h"

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

class BoatVisualData;

class UnlockSystem : public engine::Component {
public:
    using Item = std::shared_ptr<BoatVisualData>;

    static constexpr const char* KEY_UNLOCK_LIST = "UNLOCK_SYSTEM_UNLOCKLIST";
    static constexpr const char* KEY_SELECTED_ITEM = "UNLOCK_SYSTEM_SELECTED_ITEM";

    enum class UNLOCK_TYPE : std::int32_t {
        Blocked = 0,    // no way to unlock the page's items
        Coins = 1,      // one at a time, at random, for coins
        ComingSoon = 2, // announced for later
    };

    // Forced outcomes of early purchases, by unlock number (how many of the page's items are unlocked when
    // the purchase is made).
    struct EarlyUnlockData {
        struct ItemList {
            std::vector<Item> items; // the candidates of that purchase
        };
        std::vector<ItemList> unlocks;

        bool IsSpecified(int unlockNumber) const;
        // A candidate drawn uniformly from the entry's items; null when the number is not specified or its
        // entry has no items. Logs "UN(<number>), SZ(<entries>)".
        Item GetUnlock(int unlockNumber, engine::RandomStream& random) const;
    };

    struct Page {
        std::string id; // the page's name in the data; not read by the game
        UNLOCK_TYPE unlockType = UNLOCK_TYPE::Blocked;
        EarlyUnlockData earlyUnlockData;
        std::vector<Item> items;         // in display order
        std::vector<int> requirements_0; // coin price of purchase k (k of the page's items unlocked)
        std::vector<int> requirements_1; // a second requirement per position; no screen uses it

        // Position in `items` of the first item with the same name as `item`, or -1.
        int FindIterator(const BoatVisualData* item) const;
        // Entry `it` of the list, or -1 outside it.
        int GetRequirement0ByIterator(int it) const;
        int GetRequirement1ByIterator(int it) const;
        int GetRequirement0ForItem(const BoatVisualData* item) const;
        int GetRequirement1ForItem(const BoatVisualData* item) const;
        std::pair<int, int> GetRequirementsForItem(const BoatVisualData* item) const;
        // Items of this page that the registry's unlock system reports unlocked, and the others; with no
        // unlock system registered every item counts as locked.
        int GetUnlockedCount() const;
        int GetLockedCount() const;
        bool IsEarlyUnlockSpecified(int unlockNumber) const;
        // A candidate from earlyUnlockData that is on this page (by name), or null.
        Item GetEarlyUnlock(int unlockNumber, engine::RandomStream& random) const;
    };

    Item starter;            // owned by every player
    std::vector<Page> pages; // in display order
    engine::Event<> OnDataChanged;
    std::map<std::string, Item, std::less<>> itemLookup; // every item of every page, first occurrence wins
    std::vector<std::string> unlockedItems;              // unlocked names, in the order they were added
    std::string selectedItem;                            // "" until Setup reads it
    // Draws of the early unlocks; seed it for reproducible runs.
    engine::RandomStream random{std::random_device{}()};

    // Builds the lookup and reads the stored state; the starter is unlocked and selected if it is not
    // unlocked yet. Called once, by the start-up component, before anything reads the unlock state.
    void Setup();
    // The first page's coin prices from the remote configuration, when it gives any.
    void SetupRemoteConfigs();

    // Adds `name` (it need not be an item) and stores the whole list, also when it was there already.
    void SetItemUnlocked(std::string_view name, bool emit);
    // Selects and stores `name`; it need not be unlocked, nor an item.
    void SetItemSelected(std::string_view name, bool emit);
    void EmitUpdate();

    bool IsItemUnlocked(std::string_view name) const;
    bool IsItemSelected(std::string_view name) const { return selectedItem == name; }
    Item GetItemByName(std::string_view name) const;
    // The selected item; a selection that names no item is replaced by the starter first (stored, then
    // OnDataChanged once). Null only without a starter.
    Item GetSelectedItem();
    std::vector<Page>& GetAllPages() { return pages; }
    std::vector<Page*> GetPagesByUnlockType(UNLOCK_TYPE type);
    // The page at `order` (clamped) among the pages of that type; null when none has it.
    Page* GetPageSpecific(UNLOCK_TYPE type, int order);
    // "[UnlockSystem]: { selected(<stored selection>), unlocks(<stored list>)}", read back from the store.
    std::string GetStoredData() const;
    void SaveUnlockData() const;
    void SaveSelectedData() const;

    // The stored list's text for `names`: a JSON list of strings.
    static std::string UnlockListText(const std::vector<std::string>& names);

private:
    void AddUnlocked(std::string name);
    // Unlocks, selects and stores the starter, then notifies once.
    void FallBackToStarter();
};

} // namespace game
